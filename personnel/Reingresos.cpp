/*
 * Compares the clock records of one day with the payroll history and derives rehires and
 * terminations: an employee who clocked but is not active is rehired, and one who is active but
 * did not clock is terminated. Proceso::Reporte checks the options, builds the employee filter and
 * runs procesaEmpresa for the payroll companies that have a database type. That method calls
 * reingreso or baja for an employee, and both write through escribe. The lists reingresos and
 * bajas gather the rows that imprime prints at the end. Without o.actualizar the lists are built
 * but no movement or employee row is written.
 */
#include "personnel/Reingresos.h"
#include "core/Registro.h"

#include "controls/nConnection.h"
#include "core/Db.h"
#include "core/FiltroEmpleados.h"
#include "core/Globales.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/sPrinter.h"
#include "core/tSqlMake.h"
#include "personnel/EmpleadoMovtos.h"

namespace kv::personnel::Reingresos {

namespace {
const QString kReiModulo = QStringLiteral("ES_REINGRESOS");

kv::sql::Donde reiDonde(const char* rutina)
{
    return kv::sql::Donde(kReiModulo, QString::fromLatin1(rutina));
}

// The latest movement on or before d, or the first from d on: its kind and date.
bool reiVecino(long empleado, const QDate& d, bool anterior, nConnection& c, QString* tipo, QDate* fecha, bool* ok)
{
    const QString sql = anterior ? QStringLiteral("SELECT MTIPO, MFECHA FROM [CATALOGO EMPLEADOS MOVIMIENTOS] WHERE MTRAB = ? AND "
                                                  "MFECHA <= ? ORDER BY MFECHA DESC")
                                 : QStringLiteral("SELECT MTIPO, MFECHA FROM [CATALOGO EMPLEADOS MOVIMIENTOS] WHERE MTRAB = ? AND "
                                                  "MFECHA >= ? ORDER BY MFECHA ASC");
    nRecordset rs = kv::sql::abrir(c, sql, {qlonglong(empleado), d}, reiDonde("ActualizaEmpleadoMovtos"));
    // ok is only ever lowered here, never raised, so the caller starts it at true and can use one
    // flag over several calls.
    if (!rs.ok()) {
        *ok = false;
        return false;
    }
    // No neighbour is not a failure: ok stays as it was, and tipo and fecha are left untouched.
    if (rs.eof()) return false;
    *tipo = rs.text(QStringLiteral("MTIPO")).trimmed().toUpper();
    *fecha = rs.toDate(QStringLiteral("MFECHA"));
    return true;
}

// Amounts go into NIMSS_MOVTOS in 9 (salary) and 8 (integrated salary) characters.
QString reiImporte(double v)
{
    // Two decimals first, then the trailing zeros and the point are removed: 350.50 becomes 350.5
    // and 100.00 becomes 100. The loop stops once the point is gone, which protects the zeros of
    // the whole part.
    QString t = QString::number(RutinasAsistencia::FNredo2(v), 'f', 2);
    while (t.contains(QLatin1Char('.')) && (t.endsWith(QLatin1Char('0')) || t.endsWith(QLatin1Char('.')))) t.chop(1);
    return t;
}
} // namespace

QList<EmpresasNomina::Empresa> CargarEmpresaNomina()
{
    QList<EmpresasNomina::Empresa> out;
    for (const EmpresasNomina::Empresa& e : EmpresasNomina::todas(kReiModulo)) {
        // A key outside 1 to 99 is reported and left out, and the remaining companies still load.
        if (e.clave < 1 || e.clave > 99) {
            Globales::raiseErr(Globales::ErrClass::Other, 9, QStringLiteral("Clave de empresa fuera de rango: %1").arg(e.clave));
            ManejaError(kReiModulo, QStringLiteral("CargarEmpresaNomina"));
            continue;
        }
        out << e;
    }
    return out;
}

// The answer is what procesaEmpresa takes as the employee being active on that day.
bool GET_MOVTOS(const QString& imssMovtos, const QDate& d)
{
    return Movtos::vigenteEn(imssMovtos, d, true);
}

// Counts movements of exactly that kind on exactly that day; earlier and later ones do not matter.
int ExisteMovto(long empleado, const QDate& d, const QString& tipo, nConnection& c)
{
    return kv::sql::escalar(c, QStringLiteral("SELECT COUNT(*) AS NumRegs FROM [CATALOGO EMPLEADOS MOVIMIENTOS] WHERE MTRAB = ? AND "
                                              "MTIPO = ? AND MFECHA = ?"),
                            {qlonglong(empleado), tipo, d}, reiDonde("ExisteMovto"), 0)
        .toInt();
}

// Looks only for the termination. reingreso asks this after it has found a rehire on the same day,
// so together the two checks mean that both exist.
bool EspecialAltayBaja(long empleado, const QDate& d, nConnection& c)
{
    return ExisteMovto(empleado, d, QStringLiteral("B"), c) > 0;
}

// The condition is joined to the statement as text, so its values belong in valores, one for each
// question mark and in the same order. Callers treat a negative result as failure.
long SqlDeleteExterno(const QString& tabla, const QString& condicion, const QVariantList& valores, nConnection& c)
{
    return kv::sql::ejecutar(c, QStringLiteral("DELETE FROM ") + Sql::bracket(tabla) + QStringLiteral(" WHERE ") + condicion, valores,
                             reiDonde("SqlDeleteExterno"));
}

// Tries three ways in turn: update the movement of that kind and day, move a later one of the same
// kind back to the day, or insert a new one. The result is true when the movement stands. ok
// separates failure from refusal: a movement the history does not allow gives false with ok still
// true. ok may be null.
bool ActualizaEmpleadoMovtos(long empleado, const QDate& d, const QString& tipo, double sueldo, double sdi, int motivo,
                             nConnection& nomina, bool* ok)
{
    bool bien = true;
    bool queda = false;
    // In the order of the WHERE placeholders, so it can be appended after the three new values.
    const QVariantList clave{qlonglong(empleado), tipo, d};
    const long n = kv::sql::ejecutar(nomina, QStringLiteral("UPDATE [CATALOGO EMPLEADOS MOVIMIENTOS] SET MSUELDO = ?, MSDI = ?, MMOTIVO = ? "
                                                            "WHERE MTRAB = ? AND MTIPO = ? AND MFECHA = ?"),
                                     QVariantList{sueldo, sdi, motivo} + clave, reiDonde("ActualizaEmpleadoMovtos"));
    if (n < 0) bien = false;
    else if (n > 0) queda = true;
    else {
        // Nothing to update: the history's order decides whether the movement may go in. A rehire
        // only after a termination; a termination only after a hire's salary change or a rehire.
        QString previo;
        QDate fechaPrevia;
        // The search includes the day itself. An employee without any movement up to that day has
        // no predecessor, and then neither a rehire nor a termination goes in.
        const bool hay = reiVecino(empleado, d, true, nomina, &previo, &fechaPrevia, &bien);
        const bool procede = hay && (tipo == QLatin1String("R") ? previo == QLatin1String("B")
                                                                 : previo == QLatin1String("M") || previo == QLatin1String("R"));
        if (bien && procede) {
            QString siguiente;
            QDate fechaSiguiente;
            const bool haySig = reiVecino(empleado, d, false, nomina, &siguiente, &fechaSiguiente, &bien);
            const QString mover = tipo == QLatin1String("R") ? QStringLiteral("R") : QStringLiteral("B");
            // Example: a rehire for the 10th, with a termination on the 5th before it and a rehire
            // on the 12th after it, changes the 12th to the 10th. If the next movement is of
            // another kind, or there is none, a new row is inserted.
            if (bien && haySig && siguiente == mover) {
                // A later movement of the same kind moves back to the date instead of a second one.
                bien = kv::sql::ejecutar(nomina, QStringLiteral("UPDATE [CATALOGO EMPLEADOS MOVIMIENTOS] SET MFECHA = ? WHERE MTRAB = ? "
                                                                "AND MTIPO = ? AND MFECHA = ?"),
                                         {d, qlonglong(empleado), mover, fechaSiguiente}, reiDonde("ActualizaEmpleadoMovtos"))
                       >= 0;
                queda = bien && mover == tipo;
            } else if (bien) {
                bien = kv::sql::ejecutar(nomina, QStringLiteral("INSERT INTO [CATALOGO EMPLEADOS MOVIMIENTOS] (MTRAB, MFECHA, MTIPO, MSUELDO, "
                                                                "MSDI, MMOTIVO, MNOMINA) VALUES (?, ?, ?, ?, ?, ?, 0)"),
                                         {qlonglong(empleado), d, tipo, sueldo, sdi, motivo}, reiDonde("ActualizaEmpleadoMovtos"))
                       >= 0;
                queda = bien;
            }
        }
    }
    // The same day's salary change and termination give way to the rehire, and only once the
    // rehire itself stands.
    if (bien && queda && tipo == QLatin1String("R")) {
        // The rows are deleted from both the payroll and the company database. One failure is
        // enough to lower the flag, and escribe then rolls both back.
        for (const char* t : {"M", "B"}) {
            const QString cond = QStringLiteral("MTRAB = ? AND MTIPO = ? AND MFECHA = ?");
            const QVariantList v{qlonglong(empleado), QString::fromLatin1(t), d};
            if (SqlDeleteExterno(QStringLiteral("CATALOGO EMPLEADOS MOVIMIENTOS"), cond, v, nomina) < 0
                || SqlDeleteExterno(QStringLiteral("CATALOGO EMPLEADOS MOVIMIENTOS"), cond, v, kv::cnn()) < 0) {
                bien = false;
                break;
            }
        }
    }
    if (ok) *ok = bien;
    return bien && queda;
}

// ---------------------------------------------------------------------------------------------

struct Proceso::FilaNomina {
    // The part that reaches the printed listing; the fields after it serve only the decisions and
    // the writes.
    Renglon r;
    double sali = 0;
    QDate feca, empFeca, empFecb;
    QString imss;
};

// The position links three lists: column i is filtered by o.seleccion[i] and named by cajas[i] in
// error messages.
const std::array<const char*, 6>& Proceso::columnas()
{
    static const std::array<const char*, 6> c{"NNOMI", "NCCTO", "NDEP", "NTRAB", "NCL", "NPUESTO"};
    return c;
}

// Checks and questions come before the report is started, so a missing wage, a refusal or a bad
// selection ends the run with nothing printed. The lists and the message of an earlier run are
// cleared first, since the object can be used again.
Proceso::Fin Proceso::Reporte(Opciones& o)
{
    reingresos.clear();
    bajas.clear();
    mensaje.clear();
    // Text that is not a number converts to 0 and so counts as missing when the minimum wage is to
    // be applied.
    const double minimo = o.salarioMinimo.trimmed().toDouble();
    if (o.aplicarMinimo && minimo == 0) {
        mensaje = QStringLiteral("Favor de capturar el salario mínimo.");
        kv::MsgBox(mensaje, kv::vbExclamation);
        return FaltaSalario;
    }
    if (o.actualizar
        && kv::MsgBox(QStringLiteral("Este proceso podría realizar modificaciones al catálogo de empleados de Paylorn, ¿ Desea continuar?."),
                      kv::vbQuestion | kv::vbYesNo)
               != kv::vbYes)
        return Rechazado;
    // Stored after the confirmation, so a declined run leaves the remembered wage unchanged.
    RutinasAsistencia::RegisterPut(QStringLiteral("SALMIN"), o.salarioMinimo.trimmed());

    // The selection through the employee filter, which also keeps to the user's employees.
    kv::FiltroEmpleados filtro(QStringLiteral("CEE"));
    static const char* cajas[] = {"Nómina", "Centro de costo", "Departamento", "No. de empleado", "Clase laboral", "Puesto"};
    for (size_t i = 0; i < 6; ++i) {
        // The first selection the filter rejects stops the run, with the filter's own message.
        if (!filtro.seleccion(QString::fromLatin1(columnas()[i]), o.seleccion[i], QString::fromUtf8(cajas[i]))) {
            mensaje = filtro.error();
            kv::MsgBox(mensaje, kv::vbExclamation);
            return SeleccionInvalida;
        }
    }

    kv::printer().IniciaReporte();
    // Loaded once and kept for later runs; a list that is already present is used as it is.
    if (!empresas) empresas = CargarEmpresaNomina();
    for (const EmpresasNomina::Empresa& e : *empresas) {
        if (e.tipoBD.isEmpty()) continue;
        Fin fin = Terminado;
        // One company's failure ends the whole run. Employees already committed, in this company
        // or an earlier one, keep their changes.
        if (!procesaEmpresa(e, o, minimo, filtro.where(), filtro.valores(), fin)) return fin;
    }
    imprime(o.fecha);
    kv::printer().TerminaReporte();
    return Terminado;
}

// Opens the company's payroll database, lists the filtered employees with whether they clocked
// that day, and compares each one with the payroll row. False stops the whole run and fin says
// why; on true fin is left alone.
bool Proceso::procesaEmpresa(const EmpresasNomina::Empresa& e, const Opciones& o, double minimo, const QString& where,
                             const QVariantList& valores, Fin& fin)
{
    nConnection nomina;
    bool abierta = false;
    // Type A opens an Access file and S a SQL server. Any other letter opens nothing and ends as a
    // failed connection.
    if (e.tipoBD == QLatin1String("A")) abierta = Sql::OpenAccess(nomina, e.nomina);
    else if (e.tipoBD == QLatin1String("S")) {
        bool claveOk = false;
        const QString pass = EmpresasNomina::passwordConexion(e, &claveOk);
        // Without a usable password the connection is not even attempted.
        abierta = claveOk && Sql::OpenSQL(nomina, e.servidor, e.nomina, e.usuario, pass);
    }
    if (!abierta) {
        mensaje = e.tipoBD == QLatin1String("A")
                      ? QStringLiteral("No fue posible actualizar los movimientos en Paylorn. Por favor verifique los datos de conexión. "
                                       "Menu ") + kv::menu::ruta::EmpresasNomina + QStringLiteral(".")
                      : QStringLiteral("No fue posible actualizar los movimientos en Paylorn. Por favor verifique los datos de conexión. "
                                       "Menú ") + kv::menu::ruta::EmpresasNomina + QStringLiteral(".");
        kv::MsgBox(mensaje, kv::vbExclamation);
        fin = SinConexion;
        return false;
    }

    // The inner query finds employees with at least one clock time above 0 on the date. The left
    // join also keeps those who have none, and their empty REG_EMPCVE makes checo false. The
    // filter's conditions use the alias CEE, so it must not be renamed.
    const QString sql =
        QStringLiteral("SELECT CEE.NTRAB, CEE.NCCTO, CEE.NDEP, X.REG_EMPCVE FROM [CATALOGO EMPLEADOS] AS CEE LEFT JOIN "
                       "(SELECT DISTINCT RM.REG_EMPCVE FROM [REGISTRO MOVIMIENTOS] AS RM WHERE RM.REG_FCH = ? AND (RM.REG_ENTRADA1 > 0 "
                       "OR RM.REG_ENTRADA2 > 0 OR RM.REG_SALIDA1 > 0 OR RM.REG_SALIDA2 > 0)) AS X ON CEE.NTRAB = X.REG_EMPCVE")
        + where + QStringLiteral(" ORDER BY CEE.NTRAB");
    struct Fila {
        long empleado, cc, dep;
        bool checo;
    };
    // Copied into a list so that the recordset is closed before the work on each employee begins,
    // and so that the total is known for the progress display.
    QList<Fila> filas;
    {
        // The date goes first because its placeholder, in the inner query, comes before those of
        // the filter.
        nRecordset rs = kv::sql::abrir(sql, QVariantList{o.fecha} + valores, reiDonde("Reporte"));
        if (!rs.ok()) {
            fin = Error;
            return false;
        }
        for (; !rs.eof(); rs.moveNext())
            filas << Fila{long(rs.toLong(QStringLiteral("NTRAB"))), long(rs.toLong(QStringLiteral("NCCTO"))),
                          long(rs.toLong(QStringLiteral("NDEP"))), rs.toLong(QStringLiteral("REG_EMPCVE")) > 0};
    }
    if (inicioProgreso) inicioProgreso(int(filas.size()));

    for (const Fila& fila : filas) {
        // Stopping takes a request and a confirmation; answering no carries on with this employee.
        // The test sits between employees, so no transaction is open when the run stops.
        if (cancelacionPedida && cancelacionPedida()
            && kv::MsgBox(QStringLiteral("Desea cancelar el proceso?"), kv::vbQuestion | kv::vbYesNo) == kv::vbYes) {
            fin = Cancelado;
            return false;
        }
        // Called before the checks that may skip an employee, so the count still reaches the total
        // given to inicioProgreso.
        if (avance) avance();
        if (!RutinasAsistencia::ValidaCCTOPorUsuario(fila.cc, fila.dep, false)) continue;

        FilaNomina f;
        {
            // The inner join leaves out an employee whose payroll is not in CATALOGO NOMINAS.
            nRecordset rs = kv::sql::abrir(nomina, QStringLiteral("SELECT CE.*, CN.INORP FROM [CATALOGO EMPLEADOS] AS CE INNER JOIN "
                                                                  "[CATALOGO NOMINAS] AS CN ON CN.CVENOM = CE.NNOMI WHERE CE.NTRAB = ?"),
                                           {qlonglong(fila.empleado)}, reiDonde("Reporte"));
            if (!rs.ok()) {
                fin = Error;
                return false;
            }
            // Not in this company's payroll, so there is nothing to compare; another company of
            // the list may have the employee.
            if (rs.eof()) continue;
            f.r.empleado = fila.empleado;
            f.r.nombre = rs.text(QStringLiteral("NNOM"));
            f.r.nafil = rs.text(QStringLiteral("NAFIL"));
            f.r.inorp = rs.text(QStringLiteral("INORP"));
            f.r.cc = long(rs.toLong(QStringLiteral("NCCTO")));
            f.r.dep = long(rs.toLong(QStringLiteral("NDEP")));
            f.r.nomina = long(rs.toLong(QStringLiteral("NNOMI")));
            f.r.sueldo = rs.toDouble(QStringLiteral("NSDO"));
            f.sali = rs.toDouble(QStringLiteral("NSALI"));
            f.feca = rs.toDate(QStringLiteral("NFECA"));
            f.empFeca = rs.toDate(QStringLiteral("NEMPFECA"));
            f.empFecb = rs.toDate(QStringLiteral("NEMPFECB"));
            f.imss = rs.text(QStringLiteral("NIMSS_MOVTOS"));
        }
        const bool activo = GET_MOVTOS(f.imss, o.fecha);
        // A date before a valid NFECA gives neither a rehire nor a termination. A zero or invalid
        // NFECA sets no limit.
        if (f.feca.isValid() && !Sql::isZeroDate(f.feca) && o.fecha < f.feca) continue;
        bool bien = true;
        // Only disagreement leads to a movement: clocked and active, or absent and inactive, leave
        // the employee as is.
        if (fila.checo && !activo) bien = reingreso(nomina, f, o, minimo);
        else if (!fila.checo && activo) bien = baja(nomina, f, o);
        if (!bien) {
            fin = Error;
            return false;
        }
    }
    return true;
}

bool Proceso::reingreso(nConnection& nomina, FilaNomina& f, const Opciones& o, double minimo)
{
    // A rehire already recorded that day ends the matter, unless a termination shares the day. In
    // that case the employee goes on, and ActualizaEmpleadoMovtos updates the rehire and deletes
    // the termination.
    if (ExisteMovto(f.r.empleado, o.fecha, QStringLiteral("R"), nomina) > 0 && !EspecialAltayBaja(f.r.empleado, o.fecha, nomina))
        return true;
    // Raised before the row is listed, so the printed and the written salary agree: with a minimum
    // of 250, a salary of 230 becomes 250 and one of 300 stays.
    if (minimo > f.r.sueldo) f.r.sueldo = minimo;
    // Listed before writing. The removals in this method and in escribe take the last row, so
    // nothing else may be appended in between.
    reingresos << f.r;
    if (!o.actualizar) return true;
    // The history keeps 9 characters for the salary and 8 for the integrated salary: a wider
    // amount is reported and nothing is written for the employee, instead of a cut figure.
    if (reiImporte(f.r.sueldo).size() > 9 || reiImporte(f.sali).size() > 8) {
        // Example: 123456.78 takes 9 characters and fits as a salary, while 1234567.89 takes 10
        // and does not. The answer is still true, so the run goes on with the next employee.
        reingresos.removeLast();
        kv::MsgBox(QStringLiteral("El sueldo del empleado %1 no cabe en el historial de movimientos del IMSS (9 caracteres para el sueldo, "
                                  "8 para el integrado); no se registró su reingreso.")
                       .arg(f.r.empleado),
                   kv::vbExclamation);
        return true;
    }
    return escribe(nomina, f, QStringLiteral("R"), o, f.r.sueldo, f.sali, 0, true);
}

// A termination already recorded for the day is neither listed nor written again. Otherwise it is
// stored with both amounts at 0.
bool Proceso::baja(nConnection& nomina, FilaNomina& f, const Opciones& o)
{
    if (ExisteMovto(f.r.empleado, o.fecha, QStringLiteral("B"), nomina) > 0) return true;
    bajas << f.r;
    if (!o.actualizar) return true;
    return escribe(nomina, f, QStringLiteral("B"), o, 0, 0, 2, false);
}

// Records the movement, rebuilds the IMSS text from the stored movements and, if that text
// changed, updates the employee's row. False means that something failed, and procesaEmpresa then
// ends the run with Error.
bool Proceso::escribe(nConnection& nomina, FilaNomina& f, const QString& tipo, const Opciones& o, double sueldo, double sdi, int motivo,
                      bool esReingreso)
{
    const QDate d = o.fecha;
    // Each employee's writes are one transaction on each database.
    nConnection& empresa = kv::cnn();
    if (!nomina.beginTrans()) return false;
    // If the second transaction cannot start, the first must not stay open.
    if (!empresa.beginTrans()) {
        nomina.rollbackTrans();
        return false;
    }
    bool bien = true;
    // The result is not used because a refused movement is not an error. Only bien reports
    // failure, and the comparison of the texts below shows whether anything changed.
    ActualizaEmpleadoMovtos(f.r.empleado, d, tipo, sueldo, sdi, motivo, nomina, &bien);
    QString imss;
    QList<Movimiento> movs;
    bool cambia = false;
    if (bien) {
        // Read through the payroll connection inside its open transaction, so the movement just
        // written is included.
        movs = Movtos::movimientosDe(f.r.empleado, nomina, &bien);
        imss = Movtos::escribeImss(movs);
        cambia = bien && imss != f.imss;
    }
    if (bien && cambia) {
        // The payroll row: the history and, where the dates allow, the new status.
        QString set = QStringLiteral("NIMSS_MOVTOS = ?");
        QVariantList v{imss};
        // True when the opposite date is empty or not later than the day. For a rehire on the
        // 10th, a NEMPFECB of the 5th lets the status and dates change, while one of the 15th
        // leaves only the history text to be written to the payroll row.
        const bool fechasVacias = esReingreso ? (Sql::isZeroDate(f.empFecb) || !f.empFecb.isValid() || f.empFecb <= d)
                                              : (Sql::isZeroDate(f.empFeca) || !f.empFeca.isValid() || f.empFeca <= d);
        if (esReingreso && fechasVacias) {
            set += QStringLiteral(", NVIGENTE = ?, NEMPFECA = ?, NFECS = ?, NEMPFECB = ?");
            v << true << d << d << Sql::zeroDate();
        } else if (!esReingreso && fechasVacias) {
            set += QStringLiteral(", NVIGENTE = ?, NEMPFECB = ?");
            v << false << d;
        }
        // Added last, since its placeholder is in the WHERE; the values before it follow the order
        // in which the columns were added to set.
        v << qlonglong(f.r.empleado);
        bien = kv::sql::ejecutar(nomina, QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET ") + set + QStringLiteral(" WHERE NTRAB = ?"), v,
                                 reiDonde("Reporte"))
               >= 0;
        if (bien) {
            tSqlMake m;
            m.Inicializa(QStringLiteral("CATALOGO EMPLEADOS"), tSqlMake::Update);
            m.AddKey(QStringLiteral("NTRAB"), qlonglong(f.r.empleado));
            m.Add(QStringLiteral("NVIGENTE"), esReingreso, true, tSqlMake::Boolean);
            if (esReingreso) {
                m.Add(QStringLiteral("NEMPFECA"), d, true, tSqlMake::Date);
                m.Add(QStringLiteral("NEMPFECB"), Sql::zeroDate(), true, tSqlMake::Date);
            } else {
                m.Add(QStringLiteral("NEMPFECB"), d, true, tSqlMake::Date);
            }
            m.Add(QStringLiteral("NIMSS_MOVTOS"), imss);
            // Both texts come from the same list of movements, so they describe the same history.
            m.Add(QStringLiteral("MOVTOS"), Movtos::escribeMovtos(movs));
            bien = m.Execute() >= 0;
        }
    }
    // The payroll commit goes first, and if it fails the company's commit is not attempted.
    if (bien && nomina.commitTrans() && empresa.commitTrans()) {
        // An unchanged history: the movement stays recorded, the employee leaves the list.
        if (!cambia) (esReingreso ? reingresos : bajas).removeLast();
        return true;
    }
    // The depth is checked because a transaction may already be closed by the time control arrives
    // here.
    if (nomina.transactionDepth() > 0) nomina.rollbackTrans();
    if (empresa.transactionDepth() > 0) empresa.rollbackTrans();
    return false;
}

void Proceso::imprime(const QDate& d) const
{
    sPrinter& p = kv::printer();
    p.Titulo(QStringLiteral("LISTADO DE MOVIMIENTOS DE REINGRESO O BAJA DEL DÍA ") + RutinasAsistencia::Date2Str(d, 12));
    // Spaced by hand to match the columns used in linea: No.SEG.SOC. starts at 14, Movimiento at
    // 27 and the name at 46. Change both together.
    p.AgregaEncabezado(QStringLiteral("Reg.P.IMSS   No.SEG.SOC.  Movimiento   Clave N  o  m  b  r  e                          Sueldo  "
                                      "Nomi   CC   Dp"));
    p.AgregaEncabezado(QString());
    // Shared by both lists, so that their columns line up. For text the numbers are the width and
    // the starting column.
    const auto linea = [&p](const Renglon& r, bool esReingreso) {
        p.Imprime(r.inorp, 11, 1);
        p.Imprime(r.nafil, 11, 14);
        p.Imprime(esReingreso ? QStringLiteral("Reingreso") : QStringLiteral("Baja"), 9, 27);
        // Both lists end the number at column 44, under "Clave" and clear of the name.
        p.ImprimeNumero(double(r.empleado), 9, 0, false, false, 36);
        p.Imprime(r.nombre, 40, 46);
        p.ImprimeNumero(r.sueldo, 8, 2);
        p.ImprimeNumero(double(r.nomina), 4, 0, false, false, 96);
        p.Imprime(RutinasAsistencia::PadCero(qlonglong(r.cc), 2), 4, 103);
        p.Imprime(RutinasAsistencia::PadCero(qlonglong(r.dep), 2), 4, 108);
        p.SaltoLinea();
    };
    for (const Renglon& r : reingresos) linea(r, true);
    // The total belongs to the list above it; an empty list prints neither rows nor a total.
    if (!reingresos.isEmpty()) {
        p.SaltoLinea();
        p.Imprime(QStringLiteral("Total de Reingresos: ") + QString::number(reingresos.size()), 30, 51);
        p.SaltoLinea(3);
    }
    for (const Renglon& r : bajas) linea(r, false);
    if (!bajas.isEmpty()) {
        p.SaltoLinea();
        p.Imprime(QStringLiteral("Total de Bajas: ") + QString::number(bajas.size()), 30, 51);
        p.SaltoLinea();
    }
}

} // namespace kv::personnel::Reingresos
