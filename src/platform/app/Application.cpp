/*
 * Runs every event dispatch inside a try block, so that an exception escaping a handler reaches
 * HandleException instead of Qt.
 */
#include "Application.h"
#include "Exceptions.h"

namespace korva::app {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const SilentAbort&) {
        return true;
    } catch (...) {
        HandleException(receiver, std::current_exception());
        return true;
    }
}

} // namespace korva::app
