#pragma once

#include <QLabel>

namespace ksv {

// A label for a path that does not fit: it keeps the whole text (text()) and draws it shortened,
// from the left (keeping the end of the path) or from the right (keeping the start).
class PathLabel : public QLabel
{
    Q_OBJECT
public:
    explicit PathLabel(Qt::TextElideMode mode, QWidget* parent = nullptr);

    // Shortens a path that does not fit at its "\" boundaries, keeping the drive and the last
    // components ("C:\...\Backups\0703Daily.zip"); a last component that alone does not fit
    // is shortened with the label's mode.
    void setShortenAtSeparators(bool on)
    {
        m_atSeparators = on;
        update();
    }
    // The text as drawn in a width.
    QString shownText(int width) const;

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Qt::TextElideMode m_mode;
    bool m_atSeparators = false;
};

} // namespace ksv
