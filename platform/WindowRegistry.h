#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

namespace ksv {

// "A top-level window titled X exists" and "send it the system close command" on Linux:
// a running program registers its title ("KESTRAVE", "KSV_RUN", "KSV_EXPLO", ...) as a per-user
// local socket; existence = a connection succeeds; close = a message over it.
class WindowRegistry : public QObject
{
    Q_OBJECT
public:
    explicit WindowRegistry(QObject* parent = nullptr);
    ~WindowRegistry() override;

    // Registers the title for this process; false when another process holds it or it could not
    // listen. Two programs registering one title at the same moment cannot both succeed: the
    // title's lock file is held for as long as the registration lasts.
    bool registerTitle(const QString& title);
    // Gives the title up at once (the socket and its lock go); the object itself may go later,
    // so a holder can give up its title from inside a command's signal.
    void unregister();
    static bool exists(const QString& title);
    // Asks the program holding the title to close; false when none answers.
    static bool sendClose(const QString& title);
    // Sends a one-line command (letters, digits, "-" and "_") to the program holding the title;
    // false when none answers. The holder emits commandReceived ("close" also emits closeRequested).
    static bool sendCommand(const QString& title, const QString& command);
    // The socket of a title: "kestrave-<uid>-<TITLE>" in $XDG_RUNTIME_DIR (else the temporary
    // folder; a runtime folder too deep for a socket path is stood for by a digest of its name
    // in the temporary folder); titles are compared without regard to case.
    static QString socketName(const QString& title);

signals:
    void closeRequested();
    void commandReceived(const QString& command);

private:
    void onNewConnection();

    QLocalServer* m_server = nullptr;
    int m_lockFd = -1;
};

} // namespace ksv
