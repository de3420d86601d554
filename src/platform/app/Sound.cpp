/*
 * Plays named sound files from a folder chosen by environment variable, setting or data paths, or
 * falls back to the system beep; an installed sink receives each sound in place of playback.
 * Folder picks the directory, FilePath matches a name within it without regard to case, and
 * PlayFile hands the bare file name to the sink or plays the file through a QSoundEffect cached
 * per path. PlayOrBeep chains PlayFile and Beep. The sink and the effect cache are function-local
 * statics shared by every call.
 */
#include "Sound.h"
#include "Instalacao.h"
#include "Settings.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QStandardPaths>
#include <QUrl>

namespace korva::app {

namespace {

// A function-local static, so the sink exists on first use whatever the static initialization
// order; an empty std::function means sounds play for real.
Sound::Sink& sink()
{
    static Sound::Sink s;
    return s;
}

// Effects are cached by full path and parented to qApp, so each file is loaded once and is freed
// with the application.
QHash<QString, QSoundEffect*>& effects()
{
    static QHash<QString, QSoundEffect*> e;
    return e;
}

} // namespace

QString Sound::Folder()
{
    const QString env = qEnvironmentVariable("KORVA_SOUND_DIR");
    if (!env.isEmpty())
        return env;
    const QString configured = Setting(QStringLiteral("Sound/Folder")).toString();
    if (!configured.isEmpty())
        return configured;
    const QString doUsuario = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/korva/sons");
    if (QFileInfo::exists(doUsuario))
        return doUsuario;
    const QString instalada = PastaDadosInstalada();
    if (!instalada.isEmpty() && QFileInfo::exists(instalada + QStringLiteral("/sons")))
        return instalada + QStringLiteral("/sons");
    // When no folder exists, the user path is still returned, so FilePath finds no directory and
    // reports no file.
    return doUsuario;
}

QString Sound::FilePath(const QString& name)
{
    const QDir dir(Folder());
    if (!dir.exists())
        return {};
    // The comparison ignores case, e.g. the name "erro.WAV" finds "Erro.wav"; the first matching
    // entry in the listing wins.
    const QStringList files = dir.entryList(QDir::Files);
    for (const QString& f : files) {
        if (f.compare(name, Qt::CaseInsensitive) == 0)
            return dir.absoluteFilePath(f);
    }
    return {};
}

bool Sound::PlayFile(const QString& name)
{
    try {
        const QString path = FilePath(name);
        if (path.isEmpty())
            return false;
        // With a sink installed nothing plays, and the sink gets only the file name, e.g.
        // "Ok.wav", not the path.
        if (sink()) {
            sink()(QFileInfo(path).fileName());
            return true;
        }
        // Without an audio device there is nothing to play on: the sound is skipped.
        if (!qApp || QMediaDevices::audioOutputs().isEmpty())
            return true;
        // A reference into the hash slot: a new path inserts a null pointer, which is filled in
        // below, so later calls reuse the same effect.
        QSoundEffect*& effect = effects()[path];
        if (!effect) {
            effect = new QSoundEffect(qApp);
            effect->setSource(QUrl::fromLocalFile(path));
        }
        effect->play();
        return true;
    } catch (...) {
        return true; // the player's errors are ignored
    }
}

void Sound::Beep()
{
    try {
        if (sink()) {
            sink()(QStringLiteral("beep"));
            return;
        }
        QApplication::beep();
    } catch (...) {
    }
}

void Sound::PlayOrBeep(const QString& name)
{
    // PlayFile returns false only when no file matched, so a file that exists but fails to play
    // never beeps.
    if (!PlayFile(name))
        Beep();
}

void Sound::SetSink(Sink s) { sink() = std::move(s); }

} // namespace korva::app
