/*
 * Stores one rest-day row under its employee and start date, by update first and insert when no
 * row was there, or by a lookup and insert when existing rows must be kept. The caller's signature
 * is stamped on whatever is written.
 */
#include "engine/DescansosSql.h"

namespace kv::descansos {

namespace {
// A null text would be stored as Null; the text columns hold "" instead.
QString t(const QString& s) { return s.isNull() ? QStringLiteral("") : s; }
} // namespace

bool grabarMov(nConnection& c, long empleado, const MovDescanso& m, const Firma& f, const QString& modulo,
               const QString& rutina, bool keepExisting)
{
    // Fixed once, so the update and the insert that may follow it carry the same time.
    const QDateTime ahora = f.ahora.isValid() ? f.ahora : QDateTime::currentDateTime();
    const QVariantList key{qlonglong(empleado), m.fini};
    // Finding a row counts as success here, so true does not tell the caller that m was written.
    if (keepExisting) {
        nRecordset rs = abrir(c, QStringLiteral("SELECT Mov_Dia FROM [MOVIMIENTOS DESCANSOS] WHERE Mov_EmpCve = ? AND Mov_FIni = ?"),
                              key, modulo, rutina);
        if (!rs.ok()) return false;
        if (!rs.eof()) return true;
    } else {
        // Three outcomes: -1 failed, a positive count is done, and 0 means the key is new and
        // falls through to the insert.
        const long n = ejecutar(c,
                                QStringLiteral("UPDATE [MOVIMIENTOS DESCANSOS] SET Mov_Dia = ?, Mov_Usuario = ?, Mov_Fecha = ?, "
                                               "Mov_Turnos = ?, Mov_Horarios = ?, Mov_Docto = ?, Mov_Secuencia = ? "
                                               "WHERE Mov_EmpCve = ? AND Mov_FIni = ?"),
                                {t(m.dia), f.usuario, ahora, t(m.turnos), t(m.horarios), t(m.docto), t(m.secuencia), qlonglong(empleado), m.fini},
                                modulo, rutina);
        if (n < 0) return false;
        if (n > 0) return true;
    }
    return ejecutar(c,
                    QStringLiteral("INSERT INTO [MOVIMIENTOS DESCANSOS] (Mov_EmpCve, Mov_FIni, Mov_Dia, Mov_Usuario, Mov_Fecha, "
                                   "Mov_Turnos, Mov_Horarios, Mov_Docto, Mov_Secuencia) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {qlonglong(empleado), m.fini, t(m.dia), f.usuario, ahora, t(m.turnos), t(m.horarios), t(m.docto), t(m.secuencia)},
                    modulo, rutina)
        == 1;
}

} // namespace kv::descansos
