/*
 * Builds the administrator window from the adminFlagDescriptions table: one check box per flag
 * with an explanation under it in two columns, the password box, and Save and Cancel. m_loaded
 * holds the settings as read when the window opened; shownFlags lays the boxes over it, and
 * isModified compares against it. Saving goes through Enregistrer, which applies the password
 * change with AdminEditing::withPassword and writes with AdminEditing::save. Every way of closing
 * passes through closeEvent, which asks before changes are lost unless a save has succeeded.
 */
#include "TFormAdmin.h"

#include "AdminEditing.h"
#include "AdminTexts.h"
#include "Dialogs.h"
#include "Drives.h"
#include "IniFile.h"
#include "TPassAdmini.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace ksv {

namespace {

// The "Off: ..." line under a box, indented like the text of the box.
QLabel* explanation(const QString& text, QWidget* parent, int indent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setContentsMargins(indent, 0, 0, 4);
    // Between the text colour and the background: quieter than the box's own text, still easy to read.
    QPalette palette = label->palette();
    const QColor ink = palette.color(QPalette::WindowText);
    const QColor back = palette.color(QPalette::Window);
    // Each channel is two thirds ink and one third background; for example, ink 0 on background
    // 240 gives 80.
    palette.setColor(QPalette::WindowText,
                     QColor((ink.red() * 2 + back.red()) / 3, (ink.green() * 2 + back.green()) / 3,
                            (ink.blue() * 2 + back.blue()) / 3));
    label->setPalette(palette);
    return label;
}

} // namespace

TFormAdmin::Entry TFormAdmin::askPassword(const AdminFlags& flags, QWidget* parent)
{
    // Without a stored password the window opens with no question; otherwise it is a cancelled
    // question, a match, or a refusal that has already been reported.
    if (!flags.hasPassword())
        return Entry::Allowed;
    const std::optional<QString> typed = TPassAdmini::ask(parent);
    if (!typed)
        return Entry::Cancelled;
    if (AdminEditing::unlocks(flags, *typed))
        return Entry::Allowed;
    dialogs().message(MessageKind::Error, AdminTexts::wrongPassword(), {Button::Ok});
    return Entry::Refused;
}

TFormAdmin::TFormAdmin(QString settingsPath, QWidget* parent)
    : QWidget(parent), m_settingsPath(std::move(settingsPath)),
      m_loaded(AdminFlags::load(IniFile(m_settingsPath)))
{
    setObjectName(QStringLiteral("TFormAdmin"));
    setWindowTitle(AdminTexts::caption());

    auto* intro = new QLabel(AdminTexts::introduction(), this);
    intro->setObjectName(QStringLiteral("LbIntroduction"));
    intro->setWordWrap(true);

    auto* features = new QGroupBox(AdminTexts::featuresGroup(), this);
    features->setObjectName(QStringLiteral("GBFeatures"));
    // Two columns, read downwards: the window stays low enough for a small screen at large
    // font sizes.
    auto* featureLayout = new QGridLayout(features);
    featureLayout->setVerticalSpacing(0);
    featureLayout->setHorizontalSpacing(fontMetrics().averageCharWidth() * 3);
    // Indicator width plus its label spacing, so each explanation lines up with its box's text.
    const int indent = style()->pixelMetric(QStyle::PM_IndicatorWidth) +
                       style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
    const QList<AdminFlagDescription> flags = adminFlagDescriptions();
    // Half the flags rounded up: with 10 flags, rows is 5, and flag 7 goes to grid row 2 × (7 % 5)
    // = 4 in column 1, with its explanation on row 5.
    const int rows = (int(flags.size()) + 1) / 2;
    for (int i = 0; i < flags.size(); ++i) {
        const AdminFlagDescription& flag = flags[i];
        auto* box = new QCheckBox(flag.caption, features);
        box->setObjectName(QStringLiteral("Cb") + QString(flag.key).toUpper());
        // The pointer to member picks this flag's field in the loaded AdminFlags.
        box->setChecked(m_loaded.*flag.member);
        box->setToolTip(flag.whenOff);
        // Kept by key for flagBox and shownFlags.
        m_flagBoxes.insert(flag.key, box);
        QLabel* whenOff = explanation(flag.whenOff, features, indent);
        whenOff->setMinimumWidth(fontMetrics().averageCharWidth() * 54);
        const int row = 2 * (i % rows);
        const int column = i / rows;
        featureLayout->addWidget(box, row, column);
        featureLayout->addWidget(whenOff, row + 1, column, Qt::AlignTop);
    }
    // Only the odd rows, which hold the explanations, take the extra height, so each box stays
    // right above its text.
    for (int row = 1; row < 2 * rows; row += 2)
        featureLayout->setRowStretch(row, 1);

    auto* password = new QGroupBox(AdminTexts::passwordGroup(), this);
    password->setObjectName(QStringLiteral("GBPassword"));
    auto* passwordLayout = new QVBoxLayout(password);
    auto* passwordText = new QLabel(AdminTexts::passwordExplanation(), password);
    passwordText->setWordWrap(true);
    LbPasswordState = new QLabel(password);
    LbPasswordState->setObjectName(QStringLiteral("LbPasswordState"));
    QFont bold = LbPasswordState->font();
    bold.setBold(true);
    LbPasswordState->setFont(bold);
    auto* fields = new QFormLayout;
    EdNewPassword = new QLineEdit(password);
    EdNewPassword->setObjectName(QStringLiteral("EdNewPassword"));
    EdNewPassword->setEchoMode(QLineEdit::Password);
    EdConfirmPassword = new QLineEdit(password);
    EdConfirmPassword->setObjectName(QStringLiteral("EdConfirmPassword"));
    EdConfirmPassword->setEchoMode(QLineEdit::Password);
    fields->addRow(AdminTexts::newPassword(), EdNewPassword);
    fields->addRow(AdminTexts::newPasswordAgain(), EdConfirmPassword);
    CbRemovePassword = new QCheckBox(AdminTexts::removePassword(), password);
    CbRemovePassword->setObjectName(QStringLiteral("CbRemovePassword"));
    passwordLayout->addWidget(passwordText);
    passwordLayout->addWidget(LbPasswordState);
    passwordLayout->addLayout(fields);
    passwordLayout->addWidget(CbRemovePassword);

    BtSave = new QPushButton(AdminTexts::save(), this);
    BtSave->setObjectName(QStringLiteral("BtSave"));
    BtCancel = new QPushButton(AdminTexts::cancel(), this);
    BtCancel->setObjectName(QStringLiteral("BtCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtSave);
    buttons->addWidget(BtCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(features);
    layout->addWidget(password);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(BtSave, &QPushButton::clicked, this, &TFormAdmin::BtSaveClick);
    // Enter in a password field saves, as the default button would in a dialog.
    connect(EdNewPassword, &QLineEdit::returnPressed, this, &TFormAdmin::BtSaveClick);
    connect(EdConfirmPassword, &QLineEdit::returnPressed, this, &TFormAdmin::BtSaveClick);
    // Cancel calls close, so it gets the same question in closeEvent as Esc and the close button.
    connect(BtCancel, &QPushButton::clicked, this, &QWidget::close);
    connect(CbRemovePassword, &QCheckBox::clicked, this, &TFormAdmin::CbRemovePasswordClick);
    // Sets the password label and field states once the widgets exist.
    showPasswordState();
}

void TFormAdmin::showPasswordState()
{
    // The label reflects the password stored when the window opened, not one typed but not yet
    // saved.
    const bool set = m_loaded.hasPassword();
    LbPasswordState->setText(set ? AdminTexts::passwordSet() : AdminTexts::noPasswordSet());
    CbRemovePassword->setVisible(set);
    const bool removing = CbRemovePassword->isChecked();
    EdNewPassword->setEnabled(!removing);
    EdConfirmPassword->setEnabled(!removing);
}

void TFormAdmin::CbRemovePasswordClick()
{
    if (CbRemovePassword->isChecked()) {
        // Fields are emptied when removing is ticked, so the text of a new password is not left
        // behind while the fields are disabled.
        EdNewPassword->clear();
        EdConfirmPassword->clear();
    }
    showPasswordState();
}

AdminFlags TFormAdmin::shownFlags() const
{
    AdminFlags flags = m_loaded;
    for (const AdminFlagDescription& flag : adminFlagDescriptions())
        flags.*flag.member = m_flagBoxes.value(flag.key)->isChecked();
    return flags;
}

bool TFormAdmin::isModified() const
{
    const AdminFlags shown = shownFlags();
    for (const AdminFlagDescription& flag : adminFlagDescriptions()) {
        if (shown.*flag.member != m_loaded.*flag.member)
            return true;
    }
    // Any password text or a ticked remove counts as a change, even if it would leave the stored
    // password as it was.
    return CbRemovePassword->isChecked() || !EdNewPassword->text().isEmpty() ||
           !EdConfirmPassword->text().isEmpty();
}

bool TFormAdmin::Enregistrer()
{
    PasswordChange change;
    change.remove = CbRemovePassword->isChecked();
    change.typed = EdNewPassword->text();
    change.confirmation = EdConfirmPassword->text();
    const Result<AdminFlags> flags = AdminEditing::withPassword(shownFlags(), change);
    if (!flags) {
        dialogs().message(MessageKind::Error, flags.status().message(), {Button::Ok});
        // Only the confirmation is cleared and focused, so the administrator retypes it against
        // the new password still in the first field.
        EdConfirmPassword->clear();
        EdConfirmPassword->setFocus();
        return false;
    }
    if (!AdminEditing::save(m_settingsPath, *flags)) {
        // The path is reported in DOS form when it converts, otherwise in its native form.
        const QString shown = DosPath::fromNative(m_settingsPath).value_or(m_settingsPath);
        dialogs().message(MessageKind::Error, AdminTexts::notSaved(shown), {Button::Ok});
        return false;
    }
    // Marked so that closing after a successful save does not ask again.
    m_saved = true;
    return true;
}

void TFormAdmin::BtSaveClick()
{
    if (Enregistrer())
        close();
}

void TFormAdmin::closeEvent(QCloseEvent* event)
{
    if (m_saved || !isModified()) {
        event->accept();
        return;
    }
    const Button answer = dialogs().message(MessageKind::Confirmation, AdminTexts::saveChanges(),
                                            {Button::Yes, Button::No, Button::Cancel}, AdminTexts::caption());
    // No closes without saving; Yes closes only when the save succeeds; Cancel, or a failed save,
    // keeps the window open.
    if (answer == Button::No || (answer == Button::Yes && Enregistrer())) {
        event->accept();
        return;
    }
    event->ignore();
}

void TFormAdmin::keyPressEvent(QKeyEvent* event)
{
    // A plain QWidget has no built-in Escape handling, so it is mapped here to close(), which goes
    // through closeEvent.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace ksv
