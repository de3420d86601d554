#pragma once

#include <QString>

#include <functional>

namespace korva::app {

// The module's sounds: "Erro.wav" and "Ok.wav" from the sound folder, the system's default beep
// when the file is missing. Playing does not wait for the end of the sound. A machine without an
// audio device plays nothing, and no error of the player ever reaches the caller.
//
// The folder: the environment variable KORVA_SOUND_DIR, else the setting "Sound/Folder", else
// <generic data folder>/korva/sons (~/.local/share/korva/sons) when it exists, else the package's
// (/usr/share/korva/sons, for a program installed in /usr/bin). File names are matched without
// regard to case.
//
// Tests install a sink: every sound is then reported to it instead of being played, as the file
// name that would play ("Erro.wav") or "beep".
class Sound {
public:
    static QString Folder();
    // Full path of a sound file of the folder, "" when there is none.
    static QString FilePath(const QString& name);

    // Plays the file when it exists (true); false when it does not.
    static bool PlayFile(const QString& name);
    static void Beep();
    // The file, or the beep when it is missing.
    static void PlayOrBeep(const QString& name);

    static void PlayError() { PlayOrBeep(QStringLiteral("Erro.wav")); }
    static void PlayOk() { PlayOrBeep(QStringLiteral("Ok.wav")); }

    using Sink = std::function<void(const QString& sound)>;
    static void SetSink(Sink sink); // nullptr: play for real
};

} // namespace korva::app
