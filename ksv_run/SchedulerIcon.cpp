/*
 * Paints the scheduler icon once for each of five sizes and adds them all to one QIcon, so each
 * use can take the nearest size. Every measure is a fraction of the side, so all sizes show the
 * same picture.
 */
#include "SchedulerIcon.h"

#include <QPainter>
#include <QPixmap>

namespace ksv {

QIcon schedulerIcon(bool lastRunFailed)
{
    QIcon icon;
    for (const int size : {16, 22, 32, 48, 64}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal s = size;
        const QRectF face(s * 0.06, s * 0.06, s * 0.88, s * 0.88);
        // Pen widths grow with the size but never fall below one pixel.
        p.setPen(QPen(QColor(30, 60, 120), std::max(1.0, s / 14)));
        p.setBrush(QColor(235, 242, 252));
        p.drawEllipse(face);
        const QPointF centre = face.center();
        p.setPen(QPen(QColor(30, 60, 120), std::max(1.0, s / 12), Qt::SolidLine, Qt::RoundCap));
        // The two hands start at the centre: one points up, 0.30 of the side long, and one points
        // right, 0.22.
        p.drawLine(centre, centre + QPointF(0, -s * 0.30));
        p.drawLine(centre, centre + QPointF(s * 0.22, 0));
        if (lastRunFailed) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(200, 30, 30));
            // The failure mark is a disc 0.46 of the side across, covering the lower right corner.
            p.drawEllipse(QRectF(s * 0.52, s * 0.52, s * 0.46, s * 0.46));
        }
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace ksv
