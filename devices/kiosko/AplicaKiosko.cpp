/*
 * Replaces kiosk rows in the attendance tables with a delete followed by inserts, all inside one
 * kv::inTransaction lambda per call. A step that fails returns false from the lambda, and that
 * becomes the result of the call. Deletes and updates go through aplEjecutar and inserts through
 * aplInsertar, which lets the user retry. The vacation path also uses RutinasAsistencia to remove
 * the old vacation and to mark the days, and writes to the process log once the transaction has
 * succeeded.
 */
#include "devices/kiosko/AplicaKiosko.h"

#include "core/Db.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/tBitacora.h"
#include "core/tSqlMake.h"
#include "core/tUsuarios.h"
#include "engine/RutinasAsistenciaVacaciones.h"

#include <QDateTime>

namespace kv::kiosko {

namespace {

// Success means the statement ran, not that it touched a row: a DELETE that matches nothing
// returns 0 and still counts as true, while a negative result is a failure.
bool aplEjecutar(const QString& sql, const QVariantList& params, const QString& modulo, const QString& rutina)
{
    return kv::sql::ejecutar(sql, params, kv::sql::Donde(modulo, rutina)) >= 0;
}

// Runs the same prepared insert again for as long as ManejaError answers vbRetry; any other answer
// returns false and so ends the caller's transaction. The wait for that answer happens with the
// transaction still open.
bool aplInsertar(tSqlMake& m, const QString& modulo, const QString& rutina)
{
    for (;;) {
        if (m.Run() >= 0) return true;
        if (ManejaError(modulo, rutina, m.shown()) != kv::vbRetry) return false;
    }
}

} // namespace

bool justificarRetardos(long emp, const QDate& ini, int dias, const QString& modulo)
{
    // Zero or negative counts as one day. With ini on the 10th and dias 3, the delete covers the
    // 10th to the 12th inclusive and the loop writes those same three days.
    dias = std::max(dias, 1);
    const QString rutina = QStringLiteral("JustificaRetardos");
    return kv::inTransaction(kv::cnn(), [&] {
        // The days are cleared first because employee and date are the key of the rows inserted
        // below; applying the same authorisation twice therefore replaces the rows instead of
        // colliding with them.
        if (!aplEjecutar(QStringLiteral("DELETE FROM [Registro Retardos Justificados] WHERE Reg_EmpCve = ? AND Reg_Fecha BETWEEN ? AND ?"),
                         {qlonglong(emp), Sql::fechaParam(ini), Sql::fechaParam(ini.addDays(dias - 1))}, modulo, rutina))
            return false;
        for (int i = 0; i < dias; ++i) {
            tSqlMake m(&kv::cnn());
            m.Inicializa(QStringLiteral("Registro Retardos Justificados"), tSqlMake::Insert);
            m.AddKey(QStringLiteral("Reg_EmpCve"), qlonglong(emp), true, tSqlMake::Long);
            m.AddKey(QStringLiteral("Reg_Fecha"), ini.addDays(i), true, tSqlMake::Date);
            m.Add(QStringLiteral("Reg_Justificado"), 1, true, tSqlMake::Integer);
            if (!aplInsertar(m, modulo, rutina)) return false;
        }
        return true;
    });
}

bool aplicarVacacion(long emp, const QDate& ini, double dias, long& ultimo, const QString& modulo)
{
    // A fraction of a day takes up a whole calendar day: 2.5 gives 3 days, and 0 is raised to 1.
    // The small subtraction keeps rounding noise from adding a day, so 2.0000000001 stays 2. Only
    // the span uses this number; VAC_DIAS stores dias as it came.
    const int enteros = std::max(1, int(std::ceil(dias - 1e-9)));
    const QDate fin = ini.addDays(enteros - 1);
    const QString rutina = QStringLiteral("AplicarVacaciones");
    const bool ok = kv::inTransaction(kv::cnn(), [&] {
        if (!RutinasAsistencia::BorrarRegistrosVac(ini, emp)) return false;
        tSqlMake m(&kv::cnn());
        m.Inicializa(QStringLiteral("REGISTRO DE VACACIONES"), tSqlMake::Insert);
        m.AddKey(QStringLiteral("VAC_EMPCVE"), qlonglong(emp), true, tSqlMake::Long);
        m.AddKey(QStringLiteral("VAC_FECHA"), ini, true, tSqlMake::Date);
        m.AddKey(QStringLiteral("VAC_FPAG"), ini, true, tSqlMake::Date);
        m.Add(QStringLiteral("VAC_DIAS"), dias, true, tSqlMake::Double);
        m.Add(QStringLiteral("Vac_Pagadas"), 0, true, tSqlMake::Integer);
        for (int i = 1; i <= 3; ++i) m.Add(QStringLiteral("Vac_Dias%1").arg(i), 0.0, true, tSqlMake::Double);
        m.Add(QStringLiteral("vac_ffin"), fin, true, tSqlMake::Date);
        m.Add(QStringLiteral("Vac_7mos"), 0, true, tSqlMake::Integer);
        m.Add(QStringLiteral("Vac_MODIFICADO"), QDateTime::currentDateTime(), true, tSqlMake::DateTime);
        m.Add(QStringLiteral("Vac_USUARIO"), qlonglong(Usuario().USER_ID), true, tSqlMake::Long);
        for (int i = 4; i <= 10; ++i) m.Add(QStringLiteral("Vac_Dias%1").arg(i), 0.0, true, tSqlMake::Double);
        m.Add(QStringLiteral("Vac_Docto"), QString(), true, tSqlMake::String);
        m.Add(QStringLiteral("Vac_Comentario"), QString(), true, tSqlMake::String);
        if (!aplInsertar(m, modulo, rutina)) return false;
        // The row just written is the only one starting that day: marked from memory, not read
        // back. Marking writes both marks of every day of the span, so the span needs no clear
        // before it.
        RutinasAsistencia::VacacionDias v;
        // These fields must match the values inserted above, because the marking works from this
        // structure and would not notice a difference from the stored row.
        v.emp = emp;
        v.fecha = ini;
        v.fpag = ini;
        v.ffin = fin;
        v.dias = dias;
        // Marking is the last step of the transaction, so if it fails the call fails as a whole
        // and the new row is not kept without its marks.
        return RutinasAsistencia::MarcarVacacion(v);
    });
    // Logged only after success and only when the employee changes: with ultimo at 0, calls for 5,
    // 5, 7 write two entries, but 5, 7, 5 write three. Callers wanting one entry per employee must
    // pass the same ultimo along and group their calls by employee.
    if (ok && emp != ultimo) {
        tBitacora().Grabar(Usuario().USER_ID, 12, 0, 0, 0, emp, 0);
        ultimo = emp;
    }
    return ok;
}

bool aplicarIncidencia(long emp, const QDate& ini, const QDate& fin, int dias, int concepto, int hInicio, int hFin,
                       double horas, bool marcar, const QString& modulo)
{
    dias = std::max(dias, 1);
    const QString rutina = QStringLiteral("AplicarIncidencias");
    // The clean-up reaches the later of fin and the last day to be written. From the 1st with dias
    // 3, a fin on the 2nd still clears up to the 3rd, and a fin on the 5th clears up to the 5th
    // although only three rows are written.
    const QDate hasta = std::max(fin, ini.addDays(dias - 1));
    return kv::inTransaction(kv::cnn(), [&] {
        // Only rows an earlier kiosk import wrote; incidences captured here stay.
        if (!aplEjecutar(QStringLiteral("DELETE FROM [REGISTRO INCIDENCIAS] WHERE INC_EMPCVE = ? AND INC_FECHA BETWEEN ? AND ? "
                                        "AND INC_COMENTARIO = ?"),
                         {qlonglong(emp), Sql::fechaParam(ini), Sql::fechaParam(hasta), kComentarioKiosko}, modulo, rutina))
            return false;
        for (int i = 0; i < dias; ++i) {
            const QDate d = ini.addDays(i);
            // Number 1 unless a local incidence holds it that day.
            const QVariant max = kv::sql::escalar(
                QStringLiteral("SELECT MAX(INC_REG) FROM [REGISTRO INCIDENCIAS] WHERE INC_EMPCVE = ? AND INC_FECHA = ?"),
                {qlonglong(emp), Sql::fechaParam(d)}, kv::sql::Donde(modulo, rutina), 0);
            // With no rows that day the number is 1; with a highest number of 2 the new row gets
            // 3. Earlier kiosk rows are already deleted here, so repeating an import does not push
            // the numbers up.
            const int reg = max.toInt() >= 1 ? max.toInt() + 1 : 1;
            tSqlMake m(&kv::cnn());
            m.Inicializa(QStringLiteral("REGISTRO INCIDENCIAS"), tSqlMake::Insert);
            m.AddKey(QStringLiteral("INC_FECHA"), d, true, tSqlMake::Date);
            m.AddKey(QStringLiteral("INC_EMPCVE"), qlonglong(emp), true, tSqlMake::Long);
            m.AddKey(QStringLiteral("INC_REG"), reg, true, tSqlMake::Integer);
            m.Add(QStringLiteral("INC_HINICIO"), hInicio, true, tSqlMake::Long);
            m.Add(QStringLiteral("INC_HFIN"), hFin, true, tSqlMake::Long);
            m.Add(QStringLiteral("INC_MODIFICADO"), QDateTime::currentDateTime(), true, tSqlMake::DateTime);
            m.Add(QStringLiteral("INC_USUARIO"), qlonglong(Usuario().USER_ID), true, tSqlMake::Long);
            m.Add(QStringLiteral("INC_CONCVE"), concepto, true, tSqlMake::Integer);
            m.Add(QStringLiteral("INC_COMENTARIO"), kComentarioKiosko, true, tSqlMake::String);
            m.Add(QStringLiteral("INC_VALOR"), 0.0, true, tSqlMake::Double);
            m.Add(QStringLiteral("INC_DOCTO"), QStringLiteral("0"), true, tSqlMake::String);
            m.Add(QStringLiteral("INC_TIEMPO"), horas, true, tSqlMake::Double);
            m.Add(QStringLiteral("INC_TIPO"), 0, true, tSqlMake::Integer);
            if (!aplInsertar(m, modulo, rutina)) return false;
            // A day without a movement row updates nothing, which aplEjecutar accepts, so the
            // incidence is kept even when there is nothing to mark.
            if (marcar && !aplEjecutar(QStringLiteral("UPDATE [REGISTRO MOVIMIENTOS] SET Reg_esPEsp = 1 WHERE REG_EMPCVE = ? AND REG_FCH = ?"),
                                       {qlonglong(emp), Sql::fechaParam(d)}, modulo, rutina))
                return false;
        }
        return true;
    });
}

} // namespace kv::kiosko
