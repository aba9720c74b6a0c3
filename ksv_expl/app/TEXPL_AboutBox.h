#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace ksv {

class LinkLabel;

// The add-on's about box: "KSV_EXPLO " + the program's file version, the tag line, the link to
// the project's web site, "HELP" (its help page) and "Close". Fixed size, centred on the screen.
class TEXPL_AboutBox : public QDialog
{
    Q_OBJECT

public:
    explicit TEXPL_AboutBox(QWidget* owner = nullptr);

    // Creates the box, shows it modally and frees it. With autoCloseMs > 0 it closes by itself
    // after that delay (starts nobody attends).
    static void execute(QWidget* owner, int autoCloseMs = 0);

    QLabel* ProductName() const { return m_productName; }
    LinkLabel* LbWeb() const { return m_lbWeb; }
    QPushButton* CloseButton() const { return m_close; }
    QPushButton* HelpButton() const { return m_help; }

    void LbWebClick();
    void HelpClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* m_productName = nullptr;
    LinkLabel* m_lbWeb = nullptr;
    QPushButton* m_close = nullptr;
    QPushButton* m_help = nullptr;
};

} // namespace ksv
