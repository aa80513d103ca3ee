// Named sounds through Global's two switches: the global audio pause and the effects switch.

#include "core/Sound.hpp"

#include "CoreGame.hpp"
#include "core/AudioManager.hpp"
#include "engine/Log.hpp"
#include "engine/NodeRef.hpp"
#include "engine/RenderParts.hpp"

#include <gtest/gtest.h>

namespace core::test {
namespace {

// Takes the name of the node, not of the sound: both twins are asked for as Twin_snd but sit on
// Twin_first and Twin_second. The node has to carry an audio source, as the pointer is
// dereferenced.
engine::AudioSource& source(CoreGame& g, const char* record_node) {
    return *g.node(std::string("AudioManager/") + record_node).audio();
}

// No start() here: the sources have to be filled from the records by the time the game is
// constructed.
TEST(CoreSound, BuildsOneSourcePerRecordFromItsDesignerData) {
    TempFolder folder;
    CoreGame g(folder.path());
    const auto& sounds = g.component<AudioManager>("AudioManager").sounds;
    ASSERT_EQ(sounds.size(), 5u);
    EXPECT_EQ(sounds[0]->name, "Bg_snd");
    EXPECT_EQ(sounds[4]->node().name(), "Twin_second");

    const engine::AudioSource& music = source(g, "Bg_snd");
    EXPECT_EQ(music.clip, "sounds/bg.ogg");
    EXPECT_FLOAT_EQ(music.volume, 0.6f);
    EXPECT_FLOAT_EQ(music.pitch, 1);
    EXPECT_TRUE(music.loop);
    EXPECT_FLOAT_EQ(source(g, "Gameover_snd").pitch, 1.5f);
    EXPECT_FALSE(source(g, "Gameover_snd").loop);
    EXPECT_FALSE(music.playing) << "nothing plays before it is asked for";
}

// One row of the switch table; name becomes the suffix of the test's name.
struct SwitchCase {
    const char* name;
    bool audio_paused;
    bool vfx_sound;
    const char* sound;
    bool plays;
};

class CoreSoundSwitches : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(CoreSoundSwitches, DecideWhatPlays) {
    const SwitchCase& c = GetParam();
    TempFolder folder;
    CoreGame g(folder.path());
    g.start();
    g.game().set_audio_paused(c.audio_paused);
    g.registry().vfx_sound = c.vfx_sound;
    g.global().Play_Sound(c.sound);
    EXPECT_EQ(source(g, c.sound).playing, c.plays);
    // A count of 1 for Bg_snd after one request also shows that start() has not played it already.
    EXPECT_EQ(source(g, c.sound).play_count, c.plays ? 1 : 0);
}

// The rows with the pause on keep effects on, so the pause alone silences them. With effects off
// Clk_snd stays silent and Bg_snd still plays.
INSTANTIATE_TEST_SUITE_P(
    Switches, CoreSoundSwitches,
    ::testing::Values(SwitchCase{"effect", false, true, "Clk_snd", true},
                      SwitchCase{"effect_switched_off", false, false, "Clk_snd", false},
                      SwitchCase{"music_with_effects_off", false, false, "Bg_snd", true},
                      SwitchCase{"effect_paused", true, true, "Clk_snd", false},
                      SwitchCase{"music_paused", true, true, "Bg_snd", false}),
    [](const auto& info) { return std::string(info.param.name); });

// The sound starts before the pause, since a request to play during the pause would be refused and
// leave nothing to stop.
TEST(CoreSound, StoppingWorksEvenWhilePaused) {
    TempFolder folder;
    CoreGame g(folder.path());
    g.start();
    g.global().Play_Sound("Bg_snd");
    g.game().set_audio_paused(true);
    g.global().Stop_Sound("Bg_snd");
    EXPECT_FALSE(source(g, "Bg_snd").playing);
}

// The second request counts as a new start instead of being ignored because the sound was already
// asked for.
TEST(CoreSound, PlayingAgainRestartsFromTheBeginning) {
    TempFolder folder;
    CoreGame g(folder.path());
    g.start();
    g.global().Play_Sound("Clk_snd");
    g.global().Play_Sound("Clk_snd");
    EXPECT_EQ(source(g, "Clk_snd").play_count, 2);
}

// The wrong case counts as an unknown name. Play_Sound and Stop_Sound give the same warning, with
// the name run straight into the text after it.
TEST(CoreSound, NamesAreCaseSensitiveAndUnknownOnesOnlyWarn) {
    TempFolder folder;
    CoreGame g(folder.path());
    g.start();
    g.global().Play_Sound("clk_snd");
    g.global().Stop_Sound("Nothing_snd");
    EXPECT_TRUE(g.log().contains(engine::LogLevel::Warning, "Sound:clk_sndnot found!"));
    EXPECT_TRUE(g.log().contains(engine::LogLevel::Warning, "Sound:Nothing_sndnot found!"));
    EXPECT_EQ(source(g, "Clk_snd").play_count, 0);
}

TEST(CoreSound, OfTwoRecordsWithOneNameOnlyTheFirstPlays) {
    TempFolder folder;
    CoreGame g(folder.path());
    g.start();
    g.global().Play_Sound("Twin_snd");
    g.global().Play_Sound("Twin_snd");
    EXPECT_EQ(source(g, "Twin_first").play_count, 2);
    EXPECT_EQ(source(g, "Twin_second").play_count, 0);
}

// Loads a scene of its own with both values out of range: volume 2 comes down to 1 and pitch 0
// goes up to 0.1, with one log line each, hence the count of 2.
TEST(CoreSound, VolumeAndPitchAreKeptWithinTheirRanges) {
    headless::Harness h(game::game_classes());
    ASSERT_TRUE(h.load_text(R"({"name": "Canvas", "children": [{
        "name": "AudioManager", "components": [{"type": "AudioManager"}],
        "children": [{"name": "loud", "components": [
            {"type": "Sound", "name": "Loud_snd", "volume": 2, "pitch": 0}]}]}]})"));
    const engine::AudioSource& loud = *h.find("AudioManager/loud")->audio();
    EXPECT_FLOAT_EQ(loud.volume, 1);
    EXPECT_FLOAT_EQ(loud.pitch, 0.1f);
    EXPECT_EQ(h.log().count("is outside"), 2);
}

} // namespace
} // namespace core::test
