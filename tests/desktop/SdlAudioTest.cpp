/*
 * Plays a generated sound on SDL's dummy audio driver and checks what the mixer's channels do.
 * Each test changes an engine audio source, its node or the game, then calls sync(), which carries
 * that state over to the mixer. The channel number -1 makes Mix_Playing and Mix_Paused count over
 * all channels, so no test needs to know which channel a source was given.
 */
#ifdef FW_HAS_DESKTOP

#include "backends/desktop/SdlAudio.hpp"

#include "engine/Node.hpp"
#include "game/GameClasses.hpp"
#include "support/TestFolder.hpp"
#include "support/TestGame.hpp"

#include <cstdint>
#include <fstream>

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

namespace desktop {
namespace {

// A short 16-bit mono WAV of silence, enough for the mixer to play for a while.
void write_wav(const std::filesystem::path& file, int samples) {
    std::ofstream out(file, std::ios::binary);
    // The bytes go out in memory order, which is the order WAV wants on a little-endian machine.
    const auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    const auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const std::uint32_t data = static_cast<std::uint32_t>(samples) * 2;
    out << "RIFF";
    // The size counts what follows this field: 36 more header bytes and the samples. 110250
    // samples make 220500 data bytes, so 220536 is written here.
    u32(36 + data);
    out << "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(22050);
    // Bytes a second: 22050 samples of 2 bytes each in one channel.
    u32(44100);
    u16(2);
    u16(16);
    out << "data";
    u32(data);
    for (int i = 0; i < samples; ++i)
        u16(0);
}

class Audio : public ::testing::Test {
  protected:
    void SetUp() override {
        // The driver is named before SdlAudio is made, because SDL looks it up when audio starts.
        SDL_SetHint("SDL_AUDIODRIVER", "dummy");
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        folder_ = testing_support::fresh_test_folder();
        // Five seconds of sound, so that it does not end by itself in the middle of a test.
        write_wav(folder_ / "beep.wav", 22050 * 5);
        game_ = testing_support::make_game(game::game_classes());
        audio_ = std::make_unique<SdlAudio>(folder_, game_->log());
    }
    void TearDown() override {
        // The audio was given the game's log, so it goes while the game still exists.
        audio_.reset();
        game_.reset();
    }
    engine::AudioSource& source(const std::string& clip) {
        engine::Node& n = game_->create_node("speaker", *game_->root());
        engine::AudioSource& s = n.add_audio();
        s.clip = clip;
        return s;
    }
    void sync() { audio_->sync(*game_); }

    std::filesystem::path folder_;
    std::unique_ptr<engine::Game> game_;
    std::unique_ptr<SdlAudio> audio_;
};

TEST_F(Audio, ASourcePlaysPausesWithTheGameAndStops) {
    engine::AudioSource& s = source("beep.wav");
    sync();
    EXPECT_EQ(Mix_Playing(-1), 0);
    s.play();
    sync();
    EXPECT_EQ(Mix_Playing(-1), 1);
    game_->set_audio_paused(true);
    sync();
    // Mix_Playing counts paused channels too, so only Mix_Paused can show the pause.
    EXPECT_EQ(Mix_Paused(-1), 1);
    game_->set_audio_paused(false);
    sync();
    EXPECT_EQ(Mix_Paused(-1), 0);
    s.stop();
    sync();
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(Audio, PlayingAgainRestartsOnOneChannel) {
    engine::AudioSource& s = source("beep.wav");
    s.play();
    sync();
    // The first sound is still running here, so a second channel would make the count 2.
    s.play();
    sync();
    EXPECT_EQ(Mix_Playing(-1), 1);
}

TEST_F(Audio, ASourceWhoseNodeGoesAwayFallsSilent) {
    engine::AudioSource& s = source("beep.wav");
    s.play();
    sync();
    game_->root()->child("speaker")->set_active(false);
    sync();
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(Audio, AMissingSoundIsNamedOnceAndStaysSilent) {
    engine::AudioSource& s = source("sounds/none.ogg");
    // Every round asks for the missing file again, so a warning for each attempt would give 3.
    for (int i = 0; i < 3; ++i) {
        s.play();
        sync();
    }
    EXPECT_EQ(Mix_Playing(-1), 0);
    int warnings = 0;
    for (const auto& line : game_->log().lines())
        if (line.level == engine::LogLevel::Warning &&
            line.text.find("none.ogg is missing or unreadable") != std::string::npos)
            ++warnings;
    EXPECT_EQ(warnings, 1);
}

} // namespace
} // namespace desktop

#endif
