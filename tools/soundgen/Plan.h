// The loudness plan: every sound the game plays belongs to one class, and each class has a target
// integrated loudness and a true-peak ceiling. soundgen levels each sound to its class and refuses
// to write one that misses it; the sound tests check the decoded files against the same table.
//
// Why these levels: the music sits at -16 LUFS, the level phone and handheld game mixes commonly
// use, which leaves headroom above it. The player's own weapons are the loudest thing (-13): every
// swipe and shot answers the finger. Blows on the player stand just under them (-14) so a hit is
// felt without drowning the player's own attack. The running chainsaw motor is a bed under the
// fight, not an event, so it sits below the music (-18) and its sawing accents carry it. Interface
// blips are well below the weapons (-21): they confirm a touch and must never sound like one.
// Every true peak stays at -1 dBTP or lower, so no decoder or phone resampler clips.
#pragma once

#include <string>
#include <vector>

namespace soundgen {

enum class SoundClass { Music, Weapon, Impact, Motor, Interface };

struct ClassLevel {
    SoundClass cls;
    const char* name;
    double targetLufs;
    double ceilingDbtp;
};

inline constexpr double kLoudnessTolerance = 1.5;  // LU either side of the target

// The share of a music loop's energy above 250 Hz, where a phone's small speaker starts to work:
// below it only the bass and the kick would carry, and the tune would be lost.
inline constexpr double kMusicShareAbove250 = 0.5;

inline constexpr ClassLevel kClassLevels[] = {
    {SoundClass::Music, "music", -16.0, -1.0},         {SoundClass::Weapon, "weapon", -13.0, -1.0},
    {SoundClass::Impact, "impact", -14.0, -1.0},       {SoundClass::Motor, "motor", -18.0, -1.0},
    {SoundClass::Interface, "interface", -21.0, -1.0},
};

inline const ClassLevel& LevelOf(SoundClass c) {
    for (const ClassLevel& l : kClassLevels)
        if (l.cls == c) return l;
    return kClassLevels[0];
}

struct SoundFile {
    std::string path;    // relative to the assets folder, as the game asks for it
    std::string recipe;  // which synthesis makes it
    SoundClass cls;
    bool Music() const { return cls == SoundClass::Music; }
    bool Loops() const { return cls == SoundClass::Music || cls == SoundClass::Motor; }
};

// Every sound file of the game, with its class.
inline const std::vector<SoundFile>& AllSounds() {
    using C = SoundClass;
    static const std::vector<SoundFile> kSounds = {
        {"Sound/ChaChing.mp3", "ChaChing", C::Interface},
        {"Sound/Chainsaw.mp3", "Chainsaw", C::Motor},
        {"Sound/ChainsawCut.mp3", "ChainsawCut", C::Weapon},
        {"Sound/ChainsawEmpty.mp3", "ChainsawEmpty", C::Weapon},
        {"Sound/Click.mp3", "Click", C::Interface},
        {"Sound/EnemyBluntAttack.mp3", "EnemyBluntAttack", C::Impact},
        {"Sound/EnemyMetalAttack.mp3", "EnemyMetalAttack", C::Impact},
        {"Sound/EnemyMetalPipeAttack.mp3", "EnemyMetalPipeAttack", C::Impact},
        {"Sound/EnemySlashAttack.mp3", "EnemySlashAttack", C::Impact},
        {"Sound/Error.mp3", "Error", C::Interface},
        {"Sound/Fade.mp3", "Fade", C::Interface},
        {"Sound/Pressed.mp3", "Pressed", C::Interface},
        {"Sound/Pressed.wav", "PressedWav", C::Interface},
        {"Sound/RifleShot.mp3", "RifleShot", C::Weapon},
        {"Sound/ShotgunShot.mp3", "ShotgunShot", C::Weapon},
        {"Sound/slash1.mp3", "slash1", C::Weapon},
        {"Sound/slash2.mp3", "slash2", C::Weapon},
        {"Sound/slash3.wav", "slash3", C::Weapon},
        {"Sound/MainMenu.mp3", "MainMenu", C::Music},
        {"Sound/Level1.mp3", "Level1", C::Music},
        {"Sound/Level2.mp3", "Level2", C::Music},
        {"Sound/Level3.mp3", "Level3", C::Music},
        {"Sound/Level4.mp3", "Level4", C::Music},
        {"Sound/Level5.mp3", "Level5", C::Music},
        {"Sound/Level6.mp3", "Level6", C::Music},
    };
    return kSounds;
}

inline const SoundFile* FindSound(const std::string& path) {
    for (const SoundFile& s : AllSounds())
        if (s.path == path) return &s;
    return nullptr;
}

}  // namespace soundgen
