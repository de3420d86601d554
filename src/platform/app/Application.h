#pragma once

#include <QApplication>

namespace korva::app {

// The host's application object. Every event is dispatched through notify(), the one place where
// an exception that a handler let through can still be caught before Qt sees it: it goes to the
// installed exception handler (Exceptions.h), a SilentAbort is dropped quietly.
class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace korva::app
