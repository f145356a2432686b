#pragma once
// The processed attendance of a date range sent to the web kiosk: one record per employee and
// day (status, the four punches, lateness minutes, overtime hours, shift), posted to
// ChecadasKronvaleAdd. Window-free: the export window and the unattended runs call it.
#include "core/JSON.h"
#include "core/Kiosko.h"

#include <QDate>
#include <QString>

namespace kv::kiosko {

class ExportaChecadas {
public:
    // Unattended when set: every message goes there instead of a box.
    Kiosko::Bitacora log;
    // The day after which days without a day row are not sent.
    QDate hoy = QDate::currentDate();

    // Builds the body for one employee (> 0) or all, from ini to fin (fin is cut to ini + 190
    // past 191 days). The number of employees listed; 0 when nothing is to be posted.
    int armaJsonChecadasKronvale(long empleado, const QDate& ini, QDate& fin, JSON::Dict& cuerpo);
    // The whole export: start line in the collection log, body, post. The result line ("|" a
    // line break).
    QString ExportaChecadasAKiosko(long empleado, const QDate& ini, const QDate& fin);
    // The counts of the last post.
    const Kiosko::Conteo& conteo() const { return m_conteo; }

private:
    void avisar(const QString& texto, int icono);
    Kiosko::Conteo m_conteo;
};

} // namespace kv::kiosko
