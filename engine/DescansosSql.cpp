#include "engine/DescansosSql.h"

#include "core/Globales.h"
#include "core/MsgBox.h"

namespace kv::descansos {

long ejecutar(nConnection& c, const QString& sql, const QVariantList& params, const QString& modulo,
              const QString& rutina)
{
    for (;;) {
        const long n = c.execute(sql, params);
        if (n >= 0) return n;
        if (ManejaError(modulo, rutina, sql) != kv::vbRetry) return -1;
    }
}

nRecordset abrir(nConnection& c, const QString& sql, const QVariantList& params, const QString& modulo,
                 const QString& rutina)
{
    for (;;) {
        nRecordset rs = c.open(sql, params);
        if (rs.ok()) return rs;
        if (ManejaError(modulo, rutina, sql) != kv::vbRetry) return rs;
    }
}

namespace {
// A null text would be stored as Null; the text columns hold "" instead.
QString t(const QString& s) { return s.isNull() ? QStringLiteral("") : s; }
} // namespace

bool grabarMov(nConnection& c, long empleado, const MovDescanso& m, const Firma& f, const QString& modulo,
               const QString& rutina, bool keepExisting)
{
    const QDateTime ahora = f.ahora.isValid() ? f.ahora : QDateTime::currentDateTime();
    const QVariantList key{qlonglong(empleado), m.fini};
    if (keepExisting) {
        nRecordset rs = abrir(c, QStringLiteral("SELECT Mov_Dia FROM [MOVIMIENTOS DESCANSOS] WHERE Mov_EmpCve = ? AND Mov_FIni = ?"),
                              key, modulo, rutina);
        if (!rs.ok()) return false;
        if (!rs.eof()) return true;
    } else {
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
