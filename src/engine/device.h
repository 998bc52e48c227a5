#pragma once
// Facts about the device the game runs on, and its vibration.
#include <string>

namespace engine {

// "Windows", "Linux", "Android", "Mac OS X", "iOS", ...
std::string os_name();
// Today's day of the month, 1 to 31, in local time.
int day_of_month();
// Rumbles a haptic device for the given time when there is one; silently nothing otherwise.
void vibrate(int milliseconds);

}  // namespace engine
