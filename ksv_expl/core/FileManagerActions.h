#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace ksv {

// The add-on's verbs as the file managers of the Linux desktops offer them: each starts
// ksv_expl with the verb's two-character prefix joined to the chosen path in one argument
// ("-#/home/ann/Data").
//
//   Dolphin   $XDG_DATA_HOME/kio/servicemenus/kestrave-ksv_expl-{folder,exe,zip}.desktop
//   Nautilus  $XDG_DATA_HOME/nautilus/scripts/<verb>        (one script per verb)
//   Caja      $XDG_CONFIG_HOME/caja/scripts/<verb>
//   Nemo      $XDG_DATA_HOME/nemo/actions/kestrave-<verb>.nemo_action
//   Thunar    $XDG_CONFIG_HOME/Thunar/uca.xml                 (our <action> elements)
//
// Every file the add-on writes carries a mark (a key, a comment or the unique-id
// "kestrave-..."), and removal takes only marked files and elements: the user's own service
// menus, scripts, actions and the other actions of uca.xml stay byte for byte. Writing again what
// is already there changes nothing.
namespace FileManagerActions {

struct Verb
{
    QString id;      // "files-to-zip"
    QString name;    // "Files To Zip" (the menu text)
    QString prefix;  // "-#"
    QString applies; // "folder", "exe" or "zip"
};
// The four verbs: Files To Zip (folders), Exe To Zip (executables), Zip To Exe and Zip To Files
// (ZIP archives).
QList<Verb> verbs();

// The files the actions live in (native paths; uca.xml is shared with the user's own actions).
QStringList files();

// Writes every action for the program (native path). Files whose content is already right are
// left alone. failed receives the files that could not be written (nothing is left half-written;
// a uca.xml that cannot be read as XML is left untouched and counts as failed). True when all
// were written.
bool install(const QString& program, QStringList* failed = nullptr);
// Removes the actions install wrote. True when all went; failed as above.
bool remove(QStringList* failed = nullptr);

// The texts written, for each place.
QByteArray dolphinServiceMenu(const QString& program, const QString& applies);
QByteArray script(const QString& program, const Verb& verb);
QByteArray nemoAction(const QString& program, const Verb& verb);
// uca.xml with our actions in place of the ones it had (text: the file's content, empty when
// there is none). Empty with *ok false when the text is not a readable uca.xml.
QString thunarWith(const QString& text, const QString& program, bool* ok);
// uca.xml without our actions; a file that then holds only what install created is "".
QString thunarWithout(const QString& text, bool* ok);

} // namespace FileManagerActions

} // namespace ksv
