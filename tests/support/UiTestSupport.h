#pragma once

// Small helpers of the widget tests: recorded sounds, a sound folder, the error handler, waits.
#include "app/Exceptions.h"
#include "app/Sound.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <ostream>

// Readable texts in the test failures.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace uitest {

// Records every sound instead of playing it; the sound folder is an empty temporary folder unless
// a file is added with addFile().
class SoundRecorder {
public:
    SoundRecorder()
    {
        qputenv("KORVA_SOUND_DIR", dir_.path().toUtf8());
        korva::app::Sound::SetSink([this](const QString& s) { played << s; });
    }
    ~SoundRecorder()
    {
        korva::app::Sound::SetSink(nullptr);
        qunsetenv("KORVA_SOUND_DIR");
    }
    void addFile(const QString& name)
    {
        QFile f(QDir(dir_.path()).filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write("RIFF");
    }
    QStringList played;

private:
    QTemporaryDir dir_;
};

// Collects the messages of exceptions that reach the application's handler.
class ErrorRecorder {
public:
    ErrorRecorder()
    {
        korva::app::SetExceptionHandler([this](QObject* sender, std::exception_ptr e) {
            messages << korva::app::ExceptionMessage(e);
            senders << sender;
        });
    }
    ~ErrorRecorder() { korva::app::SetExceptionHandler(nullptr); }
    QStringList messages;
    QList<QObject*> senders;
};

// Waits (bounded) until the condition holds, letting events run.
inline bool waitFor(const std::function<bool()>& condition, int ms = 3000)
{
    QDeadlineTimer deadline(ms);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QTest::qWait(5);
    }
    return true;
}

// Shows a window and makes it the active one (focus works only there).
inline bool showActive(QWidget& w)
{
    w.show();
    QApplication::setActiveWindow(&w);
    return QTest::qWaitForWindowActive(&w, 3000);
}

} // namespace uitest
