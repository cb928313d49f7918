// The loudness plan: every sound the game plays belongs to one class, and each class has a target
// integrated loudness and a true-peak ceiling. soundgen levels each sound to its class and refuses
// to write one that misses it; the sound tests check the decoded files against the same table.
//
// Why these levels: a whole battle, heard through the master bus, should sit near -16 LUFS, the
// level phone and handheld game mixes commonly use. A fight stacks many effects on the music, so
// each file sits under that: the music at -18, a bed the fight plays over. The player's own weapons
// are the loudest thing (-15): every swipe and shot answers the finger. Blows, on the player and on
// the zombies, stand just under them (-16) so a hit is felt without drowning the attack. The
// running chainsaw motor is a bed under the fight, not an event, so it sits just under the music (-19)
// and its sawing accents carry it. Interface blips are well below the weapons (-22): they confirm
// a touch and must never sound like one. Every true peak stays at -1 dBTP or lower, so no decoder
// or phone resampler clips; the master bus holds the sum to the same ceiling.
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

// A phone's small speaker gives little below a few hundred hertz. The player's weapons and the
// blows must still land there: through a high-pass at 300 Hz they lose at most 3 LU.
inline constexpr double kSmallSpeakerHz = 300;
inline constexpr double kSmallSpeakerLossLu = 3.0;
inline constexpr bool MustCarryOnSmallSpeaker(SoundClass c) {
    return c == SoundClass::Weapon || c == SoundClass::Impact;
}

inline constexpr ClassLevel kClassLevels[] = {
    {SoundClass::Music, "music", -18.0, -1.0},         {SoundClass::Weapon, "weapon", -15.0, -1.0},
    {SoundClass::Impact, "impact", -16.0, -1.0},       {SoundClass::Motor, "motor", -19.0, -1.0},
    {SoundClass::Interface, "interface", -22.0, -1.0},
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
        // The player's blows landing, a zombie's arm coming off, its death, a crowbar knocked out
        // of the air: each in a few takes, so repeats differ.
        {"Sound/HitBlade1.mp3", "HitBlade1", C::Impact},
        {"Sound/HitBlade2.mp3", "HitBlade2", C::Impact},
        {"Sound/HitBlade3.mp3", "HitBlade3", C::Impact},
        {"Sound/HitGun1.mp3", "HitGun1", C::Impact},
        {"Sound/HitGun2.mp3", "HitGun2", C::Impact},
        {"Sound/HitGun3.mp3", "HitGun3", C::Impact},
        {"Sound/HitSaw1.mp3", "HitSaw1", C::Impact},
        {"Sound/HitSaw2.mp3", "HitSaw2", C::Impact},
        {"Sound/Sever1.mp3", "Sever1", C::Impact},
        {"Sound/Sever2.mp3", "Sever2", C::Impact},
        {"Sound/ZombieDeath1.mp3", "ZombieDeath1", C::Impact},
        {"Sound/ZombieDeath2.mp3", "ZombieDeath2", C::Impact},
        {"Sound/ZombieDeath3.mp3", "ZombieDeath3", C::Impact},
        {"Sound/CrowbarKnock1.mp3", "CrowbarKnock1", C::Impact},
        {"Sound/CrowbarKnock2.mp3", "CrowbarKnock2", C::Impact},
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
