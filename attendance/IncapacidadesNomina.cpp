/*
 * Carries one saved or deleted incapacity over to the payroll database of the employee's company.
 * CargarEmpresaNomina has to run first: it fills the company map that ActualizaIncapacidades looks
 * in, and a company absent from it counts as not applicable. Each push opens its own connection
 * through abrir, checks the employee and the company's capture setting there, and then hands over
 * to escribir or quitar. The setting is kept per company between pushes. NoAplica means that
 * nothing had to be written, Fallo that a connection or statement failed.
 */
#include "attendance/IncapacidadesNomina.h"
#include "core/Registro.h"

#include "attendance/Incapacidades.h"
#include "controls/nConnection.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"

namespace {

const QString kModNomina = QStringLiteral("PRO_CAPINCA");
const QString kRutina = QStringLiteral("ActualizaIncapacidades");

// Shared by the statements run on the payroll connection, so they carry the same module and
// routine whichever method issues them.
kv::sql::Donde dondeNomina() { return kv::sql::Donde::sinSentencia(kModNomina, kRutina); }

} // namespace

bool IncapacidadesNomina::CargarEmpresaNomina()
{
    // Both maps are emptied before the query, so after a failed load no company applies, and after
    // a good one the capture settings are read afresh.
    m_empresas.clear();
    m_captura.clear();
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT Clave FROM [CATALOGO EMPRESAS] WHERE Clave BETWEEN 1 AND 99 ORDER BY Clave"), {},
                                   kv::sql::Donde(kModNomina, QStringLiteral("CargarEmpresaNomina")));
    if (!rs.ok()) return false;
    // The keys are gathered first, so leer runs once the walk over the recordset has ended, not in
    // the middle of it.
    QList<long> claves;
    for (; !rs.eof(); rs.moveNext()) claves << long(rs.toLong(QStringLiteral("Clave")));
    for (long k : claves) {
        kv::personnel::EmpresasNomina::Empresa e;
        // A company that leer cannot deliver is left out without failing the load; its pushes then
        // end as NoAplica.
        if (kv::personnel::EmpresasNomina::leer(k, &e)) m_empresas.insert(k, e);
    }
    return true;
}

// Tells the user itself when the connection fails, so the caller only has to return Fallo. Any
// type other than "A" takes the server branch; the caller has already limited the types to "A" and
// "S".
bool IncapacidadesNomina::abrir(const kv::personnel::EmpresasNomina::Empresa& e, nConnection& c) const
{
    bool abierta = false;
    if (e.tipoBD == QLatin1String("A")) {
        abierta = Sql::OpenAccess(c, e.nomina);
    } else {
        bool ok = false;
        const QString pass = kv::personnel::EmpresasNomina::passwordConexion(e, &ok);
        // The && keeps the connection from being tried when the password could not be obtained.
        abierta = ok && Sql::OpenSQL(c, e.servidor, e.nomina, e.usuario, pass);
    }
    if (!abierta)
        kv::MsgBox(e.tipoBD == QLatin1String("A")
                       ? QStringLiteral("No fue posible actualizar las incapacidades en Paylorn. Por favor verifique los datos de "
                                        "conexión. Menu ") + kv::menu::ruta::EmpresasNomina + QStringLiteral(".")
                       : QStringLiteral("No fue posible actualizar las incapacidades en Paylorn. Por favor verifique los datos de "
                                        "conexión. Menú ") + kv::menu::ruta::EmpresasNomina + QStringLiteral("."),
                   kv::vbExclamation);
    return abierta;
}

IncapacidadesNomina::Resultado IncapacidadesNomina::ActualizaIncapacidades(bool borrar, long empleado, long empresa, long nomina,
                                                                           const QDate& captura, double dias, const QDate& inicio,
                                                                           int control, int secuela, const QString& serie, int tipo,
                                                                           const QDateTime& modificado)
{
    const auto it = m_empresas.constFind(empresa);
    // These two checks come before abrir, so a company without a usable payroll database causes
    // neither a connection nor a message.
    if (it == m_empresas.constEnd() || it->tipoBD.trimmed().isEmpty()) return NoAplica;
    if (it->tipoBD != QLatin1String("A") && it->tipoBD != QLatin1String("S")) return NoAplica;
    nConnection c;
    if (!abrir(*it, c)) return Fallo;
    nRecordset emp = kv::sql::abrir(c, QStringLiteral("SELECT NVIGENTE, NTRAB FROM [CATALOGO EMPLEADOS] WHERE NTRAB = ?"),
                                    {qlonglong(empleado)}, dondeNomina());
    // Tested before eof, so that a failed query is reported as Fallo and not taken for a missing
    // employee.
    if (!emp.ok()) return Fallo;
    // This holds for deletions too: the payroll rows of an employee missing there or not flagged
    // NVIGENTE stay as they are.
    if (emp.eof() || !emp.toBool(QStringLiteral("NVIGENTE"))) return NoAplica;
    emp = nRecordset(); // read: its statement ends before the payroll company is written
    // -1 stands for a setting not read yet. The 0 stored below remains when the INC_CAPTURA row
    // does not exist, so that company is not queried again on later pushes.
    if (estadoCaptura(empresa) == -1) {
        ++m_lecturas;
        m_captura.insert(empresa, 0);
        nRecordset cfg = kv::sql::abrir(c, QStringLiteral("SELECT VALOR FROM [CONFIGURACION DE EMPRESA] WHERE ID = 'INC_CAPTURA'"), {},
                                        dondeNomina());
        if (!cfg.ok()) return Fallo;
        if (!cfg.eof()) m_captura.insert(empresa, int(RutinasAsistencia::dval(cfg.text(QStringLiteral("VALOR")))));
        cfg = nRecordset();
    }
    // Only the value 1 lets the push go on; a missing row (0) or a 2 ends here.
    if (estadoCaptura(empresa) != 1) return NoAplica;
    const bool hecho = borrar ? quitar(c, empleado, captura, inicio)
                              : escribir(c, empleado, nomina, captura, dias, inicio, control, secuela, serie, tipo, modificado);
    return hecho ? Escrito : Fallo;
}

// Inserts or updates by employee, capture date and start date. The log row is touched only for a
// new incapacity.
bool IncapacidadesNomina::escribir(nConnection& c, long empleado, long nomina, const QDate& captura, double dias, const QDate& inicio,
                                   int control, int secuela, const QString& serie, int tipo, const QDateTime& modificado)
{
    const QVariantList clave{qlonglong(empleado), captura, inicio};
    const QVariant hay = kv::sql::escalar(c, QStringLiteral("SELECT COUNT(*) FROM [NOMINA INCAPACIDADES] WHERE REG_EMPCVE = ? AND "
                                                            "REG_FECHA = ? AND REG_FECHAAPLI = ?"),
                                          clave, dondeNomina(), QVariant(-1));
    // A count is never negative, so the -1 default sets a failed query apart from "no such row".
    if (hay.toLongLong() < 0) return false;
    const bool nueva = hay.toLongLong() == 0;
    // The payroll product's table may carry a sixteenth column of its own; only then is it set.
    nRecordset forma = kv::sql::abrir(c, QStringLiteral("SELECT * FROM [NOMINA INCAPACIDADES] WHERE 1 = 0"), {}, dondeNomina());
    if (!forma.ok()) return false;
    const bool ignorar = forma.fieldCount() > 15 && forma.hasField(QStringLiteral("Reg_IgnorarEnAjuste"));
    // The start day counts as the first day: 3 days from the 10th end on the 12th. A fraction is
    // cut off, so 2.5 days count as 2.
    const QDate fin = inicio.addDays(qint64(dias) - 1);
    const QDate cero = Sql::zeroDate();
    // The order must match the columns of both statements below: these twelve values, then the
    // optional one, then the three key values. The key closes the INSERT as well as the UPDATE, so
    // one list serves both.
    QVariantList v{double(dias), 0, serie, Incapacidades::tipoNomina(tipo), modificado, 0, fin, qlonglong(nomina), secuela,
                   control, cero, cero};
    QString sql;
    if (nueva) {
        sql = QStringLiteral("INSERT INTO [NOMINA INCAPACIDADES] (Reg_Dias, REG_RECAIDA, REG_SERIE, REG_TIPOINC, REG_MODIFICADO, "
                             "REG_USUARIO, REG_FECHAFIN, REG_NOMI, REG_secuela, REG_control, Reg_FechaAplicacionIni, "
                             "Reg_FechaAplicacionFin%1, REG_EMPCVE, Reg_fecha, REG_FECHAAPLI) VALUES (?,?,?,?,?,?,?,?,?,?,?,?%2,?,?,?)")
                  .arg(ignorar ? QStringLiteral(", Reg_IgnorarEnAjuste") : QString(), ignorar ? QStringLiteral(",?") : QString());
    } else {
        sql = QStringLiteral("UPDATE [NOMINA INCAPACIDADES] SET Reg_Dias = ?, REG_RECAIDA = ?, REG_SERIE = ?, REG_TIPOINC = ?, "
                             "REG_MODIFICADO = ?, REG_USUARIO = ?, REG_FECHAFIN = ?, REG_NOMI = ?, REG_secuela = ?, REG_control = ?, "
                             "Reg_FechaAplicacionIni = ?, Reg_FechaAplicacionFin = ?%1 WHERE REG_EMPCVE = ? AND Reg_fecha = ? AND "
                             "REG_FECHAAPLI = ?")
                  .arg(ignorar ? QStringLiteral(", Reg_IgnorarEnAjuste = ?") : QString());
    }
    // Has to be added before the key, where both texts place the extra marker.
    if (ignorar) v << 0;
    v << clave;
    if (kv::sql::ejecutar(c, sql, v, dondeNomina()) < 0) return false;
    if (!nueva) return true;

    // One process-log row per employee and capture date: ours only (TIPO 12, INFO1 6).
    const long info3 = Incapacidades::date2Num(captura);
    // INFO5 holds the employee and INFO3 the capture date as a number: 5 March 2024 becomes 50324.
    const QVariantList suya{qlonglong(empleado), qlonglong(info3)};
    const QVariant ya = kv::sql::escalar(c, QStringLiteral("SELECT COUNT(*) FROM [Auditoria Procesos] WHERE INFO5 = ? AND INFO3 = ? AND "
                                                           "TIPO = 12 AND INFO1 = 6"),
                                         suya, dondeNomina(), QVariant(-1));
    if (ya.toLongLong() < 0) return false;
    // A second incapacity captured on the same date only restamps the existing log row.
    if (ya.toLongLong() > 0)
        return kv::sql::ejecutar(c, QStringLiteral("UPDATE [Auditoria Procesos] SET Fecha = ?, USUARIO_ID = -9, INFO2 = 0, INFO4 = 0 "
                                                   "WHERE INFO5 = ? AND INFO3 = ? AND TIPO = 12 AND INFO1 = 6"),
                                 {modificado, qlonglong(empleado), qlonglong(info3)}, dondeNomina()) >= 0;
    const QString alta = QStringLiteral("INSERT INTO [Auditoria Procesos] (CONS, Fecha, USUARIO_ID, INFO1, INFO2, INFO3, INFO4, INFO5, "
                                        "TIPO) VALUES (?, ?, -9, 6, 0, ?, 0, ?, 12)");
    // A taken consecutive is expected: try the next one, up to 255, and report only the last.
    for (int cons = 0; cons < 255; ++cons)
        if (c.execute(alta, {cons, modificado, qlonglong(info3), qlonglong(empleado)}) > 0) return true;
    // Reached once 0 to 254 have failed, for whatever cause; this last try decides the result.
    return kv::sql::ejecutar(c, alta, {255, modificado, qlonglong(info3), qlonglong(empleado)}, dondeNomina()) > 0;
}

// Deleting a row that is not there is no failure: only a negative result stops, and the log check
// below still runs.
bool IncapacidadesNomina::quitar(nConnection& c, long empleado, const QDate& captura, const QDate& inicio)
{
    if (kv::sql::ejecutar(c, QStringLiteral("DELETE FROM [NOMINA INCAPACIDADES] WHERE REG_FECHA = ? AND REG_EMPCVE = ? AND "
                                            "REG_FECHAAPLI = ?"),
                          {captura, qlonglong(empleado), inicio}, dondeNomina()) < 0)
        return false;
    // The log row stands for the capture date: it goes with the last incapacity of that date.
    const QVariant quedan = kv::sql::escalar(c, QStringLiteral("SELECT COUNT(*) FROM [NOMINA INCAPACIDADES] WHERE REG_FECHA = ? AND "
                                                               "REG_EMPCVE = ?"),
                                             {captura, qlonglong(empleado)}, dondeNomina(), QVariant(-1));
    if (quedan.toLongLong() < 0) return false;
    // With two incapacities captured on one date, the first deletion leaves a count of 1 and keeps
    // the log row; the second reaches the DELETE below.
    if (quedan.toLongLong() > 0) return true;
    return kv::sql::ejecutar(c, QStringLiteral("DELETE FROM [AUDITORIA PROCESOS] WHERE INFO5 = ? AND INFO3 = ? AND TIPO = 12 AND "
                                               "INFO1 = 6"),
                             {qlonglong(empleado), qlonglong(Incapacidades::date2Num(captura))}, dondeNomina()) >= 0;
}
