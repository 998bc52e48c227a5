#pragma once
// Facts about the device the game runs on, and its vibration.
#include <string>

namespace engine {

// "Windows", "Linux", "Android", "Mac OS X", "iOS", ...
std::string os_name();
// True on a device played by touch (a phone or a tablet: Android, iOS); false on a desktop, which
// has keys and a mouse. set_touch_first overrides it (a test, a preview of the phone's texts).
bool touch_first();
// 1 or 0 fixes what touch_first says; -1 returns to the device's own answer.
void set_touch_first(int value);
// Today's day of the month, 1 to 31, in local time.
int day_of_month();
// Rumbles a haptic device for the given time when there is one; silently nothing otherwise.
void vibrate(int milliseconds);

}  // namespace engine
