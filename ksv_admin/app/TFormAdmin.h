#pragma once

#include "Settings.h"

#include <QLatin1String>
#include <QMap>
#include <QString>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ksv {

// The window of ksv_admin: one box per administrator flag (ticked = allowed) with what an
// unticked box forbids, and the administrator password (set, change, remove). Save writes
// [admini] and closes; Cancel, Esc and the close button ask first when something changed.
class TFormAdmin : public QWidget
{
    Q_OBJECT
public:
    // How the program may start when an administrator password is set.
    enum class Entry
    {
        Allowed,   // no password set, or the right one typed
        Cancelled, // the password question was cancelled
        Refused    // a wrong password: said, and nothing is shown
    };
    // Asks for the current administrator password when one is set.
    static Entry askPassword(const AdminFlags& flags, QWidget* parent = nullptr);

    // settingsPath: the native path of the settings file.
    explicit TFormAdmin(QString settingsPath, QWidget* parent = nullptr);

    QCheckBox* flagBox(QLatin1String key) const { return m_flagBoxes.value(key); }
    QLineEdit* EdNewPassword = nullptr;
    QLineEdit* EdConfirmPassword = nullptr;
    QCheckBox* CbRemovePassword = nullptr;
    QLabel* LbPasswordState = nullptr;
    QPushButton* BtSave = nullptr;
    QPushButton* BtCancel = nullptr;

    // The flags as the boxes show them, with the stored password.
    AdminFlags shownFlags() const;
    bool isModified() const;
    // Writes the window's state; false (and the window stays) when the passwords differ or the
    // file cannot be written, which is said.
    bool Enregistrer();
    bool saved() const { return m_saved; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BtSaveClick();
    void CbRemovePasswordClick();
    void showPasswordState();

    QString m_settingsPath;
    AdminFlags m_loaded;
    QMap<QLatin1String, QCheckBox*> m_flagBoxes;
    bool m_saved = false;
};

} // namespace ksv
