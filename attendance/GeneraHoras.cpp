/*
 * Fills a list of employees, checks a requested hour balance and writes it for each listed
 * employee. The list comes from FillGrid (filters) or LeerCsv (a file), and both read the same
 * columns under the user's rights. Validar is meant to run before Aplicar, which checks neither
 * the balance nor the dates. Aplicar keeps two places in step, the movement history and the
 * employee's SaldoHoras. It returns a Resultado that mensajeFinal turns into the closing text.
 */
#include "attendance/GeneraHoras.h"

#include "controls/NewModule.h"
#include "core/Db.h"
#include "core/MsgBox.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/tUsuarios.h"
#include "engine/RutinasAsistenciaHoras.h"

#include <QFile>
#include <QTextStream>

namespace GeneraHoras {

namespace {

const QString kModuloHoras = QStringLiteral("UT_GENERAHORAS");
// Shared by FillGrid and LeerCsv; generaHorasEmpleado reads these columns by name, so a column it
// needs must be added here. The WHERE text of the filter is appended directly.
const QString kColumnasHoras = QStringLiteral("SELECT NTRAB, NNOM, NROLCVE, NCCTO, NDEP FROM [CATALOGO EMPLEADOS]");

// Reads the current row, so the recordset must not be at its end.
Empleado generaHorasEmpleado(const nRecordset& rs)
{
    return {long(rs.toLong(QStringLiteral("NTRAB"))), rs.text(QStringLiteral("NNOM")).replace(QLatin1Char('/'), QLatin1Char(' ')),
            int(rs.toLong(QStringLiteral("NROLCVE"))), int(rs.toLong(QStringLiteral("NCCTO"))), int(rs.toLong(QStringLiteral("NDEP")))};
}

// A missing date is written as the zero date, not as an invalid value, so FechaIni and FechaFin
// get a real date in every movement inserted here.
QVariant generaHorasFecha(const QDate& d)
{
    return d.isValid() ? d : Sql::zeroDate();
}

} // namespace

QString ayuda(int procedimiento)
{
    switch (procedimiento) {
    case Reiniciar:
        return QStringLiteral("Este procedimiento borra todo el historial de movimientos que afectan el saldo de horas y agrega un nuevo "
                              "movimiento con el nuevo saldo.");
    case Ajustar:
        return QStringLiteral("Este procedimiento no borra el historial de movimientos. Sólo agrega un nuevo movimiento con el ajuste para "
                              "el nuevo saldo.");
    case Cero: return QStringLiteral("Este borra todo el historial de movimientos para dejar el saldo en cero.");
    default: return QString();
    }
}

// ok tells an empty result from a failed one: it starts false and turns true only after the rows
// were read, so a refused filter or a failed query returns an empty list with ok false.
QList<Empleado> FillGrid(Filtros& f, const kv::FiltroEmpleados::Derechos& derechos, bool* ok)
{
    if (ok) *ok = false;
    kv::FiltroEmpleados filtro(QString(), derechos);
    // Active employees only, unless the filters ask for those no longer active as well.
    filtro.setEstatus(f.bajas ? kv::FiltroEmpleados::Todos : kv::FiltroEmpleados::Activos);
    if (!RolMasiva::aplicaFiltros(filtro, f)) return {};
    QList<Empleado> out;
    nRecordset rs = kv::sql::abrir(kColumnasHoras + filtro.where() + QStringLiteral(" ORDER BY NTRAB"), filtro.valores(),
                                   {kModuloHoras, QStringLiteral("FillGrid")});
    if (!rs.ok()) return out;
    for (; !rs.eof(); rs.moveNext()) out.append(generaHorasEmpleado(rs));
    if (ok) *ok = true;
    return out;
}

// Runs one query per accepted line. Both output lists are emptied first, even when the file is
// then refused. If a query fails halfway the result is false and the lists keep what was read up
// to that line, so the caller must look at the result before using them.
bool LeerCsv(const QString& archivo, QList<Empleado>* lista, QStringList* rechazados, const kv::FiltroEmpleados::Derechos& derechos)
{
    lista->clear();
    rechazados->clear();
    // A blank name ends without a message; the other refusals before reading starts show one.
    if (archivo.trimmed().isEmpty()) return false;
    // Only the last three letters are compared, in any case: "lista.csv" and "LISTA.CSV" both
    // pass.
    if (archivo.right(3).toUpper() != QStringLiteral("CSV")) {
        kv::MsgBox(QStringLiteral("El archivo debe de ser un csv."), kv::vbInformation, QStringLiteral("Kronvale"));
        return false;
    }
    QFile file(archivo);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        kv::MsgBox(QStringLiteral("No se ha encontrado el archivo ") + archivo + QStringLiteral("."), kv::vbExclamation);
        return false;
    }
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString linea = in.readLine();
        const long n = long(NewModule::ValEntero(linea));
        if (n <= 0) continue;
        // The rights go into the query, so a number that exists but is outside the user's reach
        // gives no row, just like an unknown number, and both end in rechazados.
        kv::FiltroEmpleados filtro(QString(), derechos);
        filtro.setEmpleado(n);
        nRecordset rs = kv::sql::abrir(kColumnasHoras + filtro.where(), filtro.valores(), {kModuloHoras, QStringLiteral("LeerCsv")});
        if (!rs.ok()) return false;
        if (rs.eof()) {
            *rechazados << QString::number(n);
            continue;
        }
        lista->append(generaHorasEmpleado(rs));
    }
    return true;
}

QString validarSaldo(int procedimiento, double saldo)
{
    if (procedimiento == Reiniciar && saldo < 0.5) return QStringLiteral("El saldo inicial no debe ser menor a 0.50 horas.");
    return QString();
}

// Stops at the first failed check. Procedure 2 skips the balance and date checks, procedure 1
// checks only that the balance is not zero, and procedure 0 goes through all of them. Whatever
// passes still needs the final confirmation.
bool Validar(const Datos& d, int empleados, Foco* foco)
{
    Foco dummy;
    // A caller that passes no foco still gets valid storage to write to, so the checks need no
    // null test.
    Foco& f = foco ? *foco : dummy;
    f = FocoNinguno;
    // Shows the message, records the field and returns false, so that a check can refuse in a
    // single return.
    const auto alto = [&](const QString& texto, Foco donde) {
        kv::MsgBox(texto, kv::vbExclamation);
        f = donde;
        return false;
    };
    if (empleados <= 0)
        return alto(QStringLiteral("No hay ningún empleado en la lista para aplicar el procedimiento.\nDebe hacer clic en el botón "
                                   "'Aplicar filtros' o no existen empleados con ese criterio de selección."),
                    FocoFiltros);
    QString confirmacion;
    if (d.procedimiento == Cero) {
        confirmacion = QStringLiteral("Se van a borrar los movimientos del historial a los empleados de la lista y va a quedar el saldo en cero.");
    } else {
        // Zero counts as "not typed" here; emptying a balance is the work of procedure 2, which
        // never reaches this line.
        if (d.saldo == 0) return alto(QStringLiteral("No ha indicado el valor del nuevo saldo."), FocoSaldo);
        if (d.procedimiento == Ajustar) {
            confirmacion = QStringLiteral("Se agrega un nuevo movimiento con el ajuste para el nuevo saldo.");
        } else {
            const QString s = validarSaldo(d.procedimiento, d.saldo);
            if (!s.isEmpty()) return alto(s, FocoSaldo);
            // The date checks are chained: the end date is looked at only when there is a start,
            // and the order only when both exist. Equal dates pass, giving a validity of one day.
            // Answering anything but Yes stops the run on the date in question.
            if (!d.inicio.isValid()) {
                if (kv::MsgBox(QStringLiteral("¿Desea dejar sin fecha de inicio para la vigencia de este saldo de horas? "),
                               kv::vbYesNo | kv::vbQuestion)
                    != kv::vbYes) {
                    f = FocoInicio;
                    return false;
                }
            } else if (!d.fin.isValid()) {
                if (kv::MsgBox(QStringLiteral("¿Desea dejar sin fecha de vencimiento de saldo estas horas? "), kv::vbYesNo | kv::vbQuestion)
                    != kv::vbYes) {
                    f = FocoFin;
                    return false;
                }
            } else if (d.fin < d.inicio) {
                return alto(QStringLiteral("La fecha fin no puede ser mayor a la fecha de inicio. "), FocoFin);
            }
            confirmacion = QStringLiteral("Se van a borrar los movimientos del historial a los empleados de la lista y va a quedar el nuevo saldo.");
        }
    }
    // The second button, No, is the default, so pressing Enter by reflex does not start the run.
    return kv::MsgBox(QStringLiteral("¿Está seguro de generar este procedimiento de saldos?\n\n") + confirmacion,
                      kv::vbYesNo | kv::vbExclamation | kv::vbDefaultButton2)
           == kv::vbYes;
}

// Returns how many employees were changed and which were not. Numbers below 1 are skipped and
// appear in neither count.
Resultado Aplicar(const Datos& d, const QList<long>& empleados, const QDate& hoy, const QDateTime& ahora)
{
    Resultado r;
    const int usuario = Usuario().USER_ID;
    nConnection& c = kv::cnn();
    // Failures are counted and named at the end instead of a box per employee.
    const kv::sql::Donde donde(kModuloHoras, QStringLiteral("AsignarSaldos"), QString(), false);
    const QString insertar = QStringLiteral("INSERT INTO [Movimientos de Horas Consumidas] (FECHA, EMPLEADO, CONSECUTIVO, TipoMovimiento, "
                                            "PermisoEspecial, HorasAplicadas, Saldo, Usuario, FechaModificado, FechaIni, FechaFin, "
                                            "TipoSaldo) VALUES (?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, 0)");
    const QString borrar = QStringLiteral("DELETE FROM [Movimientos de Horas Consumidas] WHERE EMPLEADO = ?");
    const QString saldoHoras = QStringLiteral("UPDATE [Catalogo Empleados] SET SaldoHoras = ? WHERE NTRAB = ?");
    // The work for one employee. It returns false at the first statement that fails, and the
    // transaction around it then undoes the earlier ones.
    const auto uno = [&](long e) {
        const qlonglong emp = e;
        switch (d.procedimiento) {
        case Reiniciar:
            // The delete may remove 0 rows, since an employee without history is normal; only a
            // negative result is a failure. The insert must write exactly one row. With the
            // history gone, the new movement starts at consecutive 0 and carries the balance both
            // as hours applied and as balance.
            return kv::sql::ejecutar(c, borrar, {emp}, donde) >= 0
                   && kv::sql::ejecutar(c, insertar,
                                        {hoy, emp, 0, int(RutinasAsistencia::MovReinicio), d.saldo, d.saldo, usuario, ahora,
                                         generaHorasFecha(d.inicio), generaHorasFecha(d.fin)},
                                        donde)
                          == 1
                   && kv::sql::ejecutar(c, saldoHoras, {d.saldo, emp}, donde) >= 0;
        case Ajustar: {
            // A failed read must not pass for an empty history: the current balance would be taken
            // as 0 and the adjustment would be wrong.
            bool ok = false;
            const QList<RutinasAsistencia::MovimientoHoras> l = RutinasAsistencia::MovimientosHoras(RutinasAsistencia::SaldoEconomico, e, &ok);
            if (!ok) return false;
            // The balance of the last movement in the list is the current one; with no movements
            // it is 0.
            const double actual = l.isEmpty() ? 0.0 : l.last().saldo;
            const long n = RutinasAsistencia::SiguienteConsecutivoHoras(e, hoy);
            // The movement stores the difference and the resulting balance. With a current balance
            // of 12.5 and a new one of 8, it applies -4.5 and leaves 8; without history it applies
            // 8.
            return kv::sql::ejecutar(c, insertar,
                                     {hoy, emp, qlonglong(n), int(RutinasAsistencia::MovAjuste), d.saldo - actual, d.saldo, usuario, ahora,
                                      generaHorasFecha(d.inicio), generaHorasFecha(d.fin)},
                                     donde)
                       == 1
                   && kv::sql::ejecutar(c, saldoHoras, {d.saldo, emp}, donde) >= 0;
        }
        case Cero:
            // No movement is inserted: an empty history together with SaldoHoras 0 is the zero
            // balance.
            return kv::sql::ejecutar(c, borrar, {emp}, donde) >= 0 && kv::sql::ejecutar(c, saldoHoras, {0.0, emp}, donde) >= 0;
        default: return false;
        }
    };
    // One transaction for the run, one savepoint per employee: a failed employee is rolled back
    // alone and the others keep their change.
    const bool abierta = kv::inTransaction(c, [&] {
        for (long e : empleados) {
            if (e < 1) continue;
            if (kv::inTransaction(c, [&] { return uno(e); }))
                ++r.aplicados;
            else
                r.fallidos << e;
        }
        // True even when some employees failed, because false would roll back the ones that
        // succeeded.
        return true;
    });
    // When the outer transaction does not go through, nothing counted inside it was kept, so the
    // counts are rebuilt with every valid number as failed.
    if (!abierta) {
        r.aplicados = 0;
        r.fallidos.clear();
        for (long e : empleados)
            if (e >= 1) r.fallidos << e;
    }
    return r;
}

// For failures 12 and 40 the text ends "a 2 empleado(s): 12, 40."
QString mensajeFinal(const Resultado& r)
{
    if (r.fallidos.isEmpty()) return QStringLiteral("Proceso terminado.");
    QStringList n;
    for (long e : r.fallidos) n << QString::number(e);
    return QStringLiteral("Proceso terminado con errores. No se pudo aplicar el procedimiento a %1 empleado(s): %2.")
        .arg(r.fallidos.size())
        .arg(n.join(QStringLiteral(", ")));
}

} // namespace GeneraHoras
