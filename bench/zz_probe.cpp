// temporary probe: which bodies are awake in the dive bench scene
#include <map>
#include <iostream>
#include "dive.cpp"
namespace {
// Tallies the dive scene's Box2D bodies by kind, name and body type, and prints how many of each
// are awake; the timed loop is empty, so the printout is the result, not the time.
void BM_Probe(benchmark::State& state) {
    DiveScene scene;
    for (auto _ : state) {}
    std::map<std::string, std::pair<int,int>> m;
    // Counts awake bodies, not islands.
    int islands_guess = 0;
    for (b2Body* b = scene.tree.physics().world().GetBodyList(); b; b = b->GetNext()) {
        auto id = engine::NodeId::unpack(b->GetUserData().pointer);
        auto* n = engine::NodeRegistry::find(id);
        std::string k = "?";
        // A null or non-collision node fails the cast, so its body is tallied under "?".
        if (auto* o = dynamic_cast<engine::CollisionObject*>(n)) k = o->kind + "/" + o->name();
        // A new key starts at {0, 0}: total first, awake second.
        auto& e = m[k + (b->GetType()==b2_staticBody?" S":b->GetType()==b2_kinematicBody?" K":" D")];
        e.first++; if (b->IsAwake()) { e.second++; islands_guess++; }
    }
    for (auto& [k, v] : m) std::cout << k << " " << v.first << " awake " << v.second << "\n";
    RawWorld raw(scene.tree.physics().world());
    raw.step(); raw.step();
    std::cout << "game awake " << islands_guess << "\n";
}
BENCHMARK(BM_Probe)->Iterations(1);
}
