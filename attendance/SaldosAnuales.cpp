/*
 * Keeps the yearly time balances of employees in [SALDOS ANUALES], found by year, employee and
 * balance type. Single edits and the file import both write through saldosEscribir, while the
 * yearly opening grants its hours through RutinasAsistencia. The opening and the import each run
 * in one transaction and set their success counter back to 0 when it fails. The opening, the
 * import and the report choose employees through kv::FiltroEmpleados with the caller's rights.
 * fillSaldos, fillDetalle and GrabarSaldo take the employee number as given, and empleadoVisible
 * is the check to make on it beforehand.
 */
#include "attendance/SaldosAnuales.h"

#include "core/Db.h"
#include "core/Globales.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Schema.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/sPrinter.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "engine/RutinasAsistenciaHoras.h"

#include <QDateTime>
#include <QFile>
#include <QTextStream>

namespace SaldosAnuales {

namespace {

// Module name given with every statement and error here; the routine name passed beside it tells
// the callers apart.
const QString kSaldos = QStringLiteral("ES_TORVEX_SALDOS");

kv::sql::Donde saldosDonde(const char* rutina)
{
    return {kSaldos, QString::fromLatin1(rutina)};
}

// Reports a fault of the routine's own (not of a statement) through the common reporter.
void saldosFalla(const char* rutina, const QString& texto)
{
    Globales::raiseErr(Globales::ErrClass::Other, 13, texto, kSaldos);
    ManejaError(kSaldos, QString::fromLatin1(rutina));
}

// Writes one balance row, replacing all its figures. The UPDATE runs first and the INSERT only
// when it touched no row, so the caller need not know whether the row exists. Both work on UNI = 0
// alone; rows with another UNI stay untouched. The balance is stored as passed, not recomputed
// from the other figures.
bool saldosEscribir(long empleado, int anio, int tipo, double ant, double act, double dis, double can, double sal, const QDateTime& ahora,
                    const char* rutina)
{
    const int usuario = Usuario().USER_ID;
    long n = kv::sql::ejecutar(QStringLiteral("UPDATE [SALDOS ANUALES] SET ANTERIOR = ?, ACTUAL = ?, DISFRUTADA = ?, CANCELADA = ?, "
                                              "SALDO = ?, FECHA = ?, USUARIOID = ? WHERE IPYEAR = ? AND ATRAB = ? AND TIPO = ? AND UNI = 0"),
                               {ant, act, dis, can, sal, ahora, usuario, anio, qlonglong(empleado), tipo}, saldosDonde(rutina));
    // Only a count of exactly 0 leads to the INSERT; a negative count would skip it and come back
    // as false.
    if (n == 0)
        n = kv::sql::ejecutar(QStringLiteral("INSERT INTO [SALDOS ANUALES] (IPYEAR, ATRAB, TIPO, UNI, ANTERIOR, ACTUAL, DISFRUTADA, "
                                             "CANCELADA, SALDO, FECHA, USUARIOID) VALUES (?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?)"),
                              {anio, qlonglong(empleado), tipo, ant, act, dis, can, sal, ahora, usuario}, saldosDonde(rutina));
    return n > 0;
}

// The number in characters from..from+3 of the additional-data codes (blank-padded to 20).
int saldosAdicional(const QString& codigos, int desde)
{
    // Codes sit side by side in four characters each: "00120345" gives 12 from position 0 and 345
    // from position 4. The padding makes a short or empty text yield blanks, which toInt turns
    // into 0, as it does with anything that is not a number.
    return codigos.leftJustified(20, QLatin1Char(' ')).mid(desde, 4).trimmed().toInt();
}

// Looks the column up in the schema catalogue, so a query can leave out an optional column. An
// unknown table gives false, the same as an unknown column.
bool saldosHayColumna(const char* tabla, const char* columna)
{
    const kv::schema::Table* t = kv::schema::catalogue().find(QString::fromLatin1(tabla));
    return t && t->find(QString::fromLatin1(columna));
}

} // namespace

// ---- Settings ----

Config cargar()
{
    Config c;
    // The switch comes from the company settings and the other three from the register, where they
    // are plain text. Nothing here checks that the hours are a number; GeneraSaldos does so before
    // it uses them.
    c.usarTec = ConfigEmpresa().USARTEC;
    c.horas = RutinasAsistencia::RegisterGet(QStringLiteral("TECOHRAS")).trimmed();
    c.antig = RutinasAsistencia::RegisterGet(QStringLiteral("TECOANTIG")).trimmed();
    c.filtro = RutinasAsistencia::RegisterGet(QStringLiteral("TECOFILTRO")).trimmed();
    return c;
}

bool Guardar(const Config& c)
{
    // Each write stands to the left of "&& ok", so it runs even after an earlier one failed. With
    // the operands swapped, the first failure would skip the remaining settings. The result is
    // true only when all four were stored.
    bool ok = RutinasAsistencia::RegisterPut(QStringLiteral("TECOHRAS"), c.horas);
    ok = RutinasAsistencia::RegisterPut(QStringLiteral("TECOANTIG"), c.antig) && ok;
    ok = RutinasAsistencia::RegisterPut(QStringLiteral("TECOFILTRO"), c.filtro) && ok;
    ok = ConfigEmpresa().Grabar(QStringLiteral("USARTEC"), c.usarTec) && ok;
    ConfigEmpresa().Modificado();
    return ok;
}

// ---- An employee's balances ----

bool empleadoVisible(long empleado, const kv::FiltroEmpleados::Derechos& derechos)
{
    // Numbers of 0 or less are refused before the filter is built. Otherwise the employee is
    // visible when the catalogue query, limited by the rights given, returns a row; a failed query
    // counts as not visible.
    if (empleado <= 0) return false;
    kv::FiltroEmpleados filtro(QString(), derechos);
    filtro.setEmpleado(empleado);
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT NTRAB FROM [CATALOGO EMPLEADOS]") + filtro.where(), filtro.valores(),
                                   saldosDonde("nText2_Validar"));
    return rs.ok() && !rs.eof();
}

QList<int> Anios()
{
    QList<int> out;
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT DISTINCT IPYEAR FROM [SALDOS ANUALES] ORDER BY IPYEAR"), {}, saldosDonde("Form_Load"));
    for (; !rs.eof(); rs.moveNext()) out << int(rs.toLong(QStringLiteral("IPYEAR")));
    return out;
}

// The balances of one employee and year, ordered by type. An empty list can mean no rows or a
// failed query; only ok tells them apart, being set to true after the whole result is read.
QList<Saldo> fillSaldos(long empleado, int anio, bool* ok)
{
    QList<Saldo> out;
    if (ok) *ok = false;
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT * FROM [SALDOS ANUALES] WHERE IPYEAR = ? AND ATRAB = ? ORDER BY TIPO"),
                                   {anio, qlonglong(empleado)}, saldosDonde("fillSaldos"));
    if (!rs.ok()) return out;
    for (; !rs.eof(); rs.moveNext()) {
        Saldo s;
        s.tipo = int(rs.toLong(QStringLiteral("TIPO")));
        s.anterior = rs.toDouble(QStringLiteral("ANTERIOR"));
        s.actual = rs.toDouble(QStringLiteral("ACTUAL"));
        s.disfrutada = rs.toDouble(QStringLiteral("DISFRUTADA"));
        s.cancelada = rs.toDouble(QStringLiteral("CANCELADA"));
        s.saldo = rs.toDouble(QStringLiteral("SALDO"));
        s.anio = anio;
        out << s;
    }
    if (ok) *ok = true;
    return out;
}

QString tipoRepetido()
{
    return QStringLiteral("Ese tipo de saldo ya está capturado para el empleado.");
}

// Saves to the year in ConfigEmpresa().IGEANO, not to s.anio, and stores s.calculado() in place of
// s.saldo. A balance loaded for another year would therefore be written to the configured one.
bool GrabarSaldo(long empleado, const Saldo& s)
{
    return saldosEscribir(empleado, ConfigEmpresa().IGEANO, s.tipo, s.anterior, s.actual, s.disfrutada, s.cancelada, s.calculado(),
                          QDateTime::currentDateTime(), "nEdit_Validar");
}

// Hours between two clock values, rounded by FNredo2. A value of 0 or less on either side means
// there is no span to measure and gives 0.
double horasIncidencia(int inicio, int fin)
{
    if (inicio <= 0 || fin <= 0) return 0;
    // The last digit is dropped and the rest read as HHMM: 8300 becomes 830, that is 8 * 60 + 30 =
    // 510 minutes.
    const auto minutos = [](int v) {
        const int hhmm = v / 10;
        return (hhmm / 100) * 60 + hhmm % 100;
    };
    int m = minutos(fin) - minutos(inicio);
    // An end earlier than the start falls on the next day: 22000 to 6000 is 360 - 1320 = -960,
    // plus 1440 gives 480 minutes, or 8 hours.
    if (m < 0) m += 1440;
    return RutinasAsistencia::FNredo2(m / 60.0);
}

QList<Incidencia> fillDetalle(long empleado, int tipo)
{
    QList<Incidencia> out;
    // The LEFT JOIN keeps incidences whose concept is not in the movement catalogue; they come out
    // with no name. INC_REG fixes the order of several on one date.
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT RI.INC_FECHA, RI.INC_HINICIO, RI.INC_HFIN, CM.NOMBRE FROM [REGISTRO INCIDENCIAS] AS RI "
                                                  "LEFT JOIN [CATALOGO MOVIMIENTOS] AS CM ON RI.INC_CONCVE = CM.CLAVE "
                                                  "WHERE RI.INC_TIPO = ? AND RI.INC_EMPCVE = ? ORDER BY RI.INC_FECHA, RI.INC_REG"),
                                   {tipo, qlonglong(empleado)}, saldosDonde("fillDetalle"));
    for (; !rs.eof(); rs.moveNext())
        out << Incidencia{rs.text(QStringLiteral("NOMBRE")), rs.toDate(QStringLiteral("INC_FECHA")),
                          horasIncidencia(int(rs.toLong(QStringLiteral("INC_HINICIO"))), int(rs.toLong(QStringLiteral("INC_HFIN"))))};
    return out;
}

// ---- The yearly opening ----

bool GeneraSaldos(int anio, const QDate& desde, sPrinter& p, Apertura* r, const QDate& hoy, const kv::FiltroEmpleados::Derechos& derechos)
{
    // Stands in when the caller passes no result, so the code below can count without testing the
    // pointer.
    Apertura dummy;
    Apertura& res = r ? *r : dummy;
    res = Apertura();
    bool numero = true;
    const double horas = RutinasAsistencia::HorasTiempoEconomico(&numero);
    // Checked before anything is read or printed, so hours that are not a number leave neither a
    // report nor a balance behind.
    if (!numero) {
        saldosFalla("nButton2_Click", QStringLiteral("No coinciden los tipos: las horas de tiempo económico (TECOHRAS) no son un número."));
        return false;
    }
    kv::FiltroEmpleados filtro(QString(), derechos);
    filtro.setEstatus(kv::FiltroEmpleados::Activos);
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT NTRAB, NFECA, NEMPFECA, NFECANT, NNOM FROM [CATALOGO EMPLEADOS]") + filtro.where()
                                       + QStringLiteral(" ORDER BY NTRAB"),
                                   filtro.valores(), saldosDonde("nButton2_Click"));
    if (!rs.ok()) return false;
    // Detached from its source, the list of employees can be walked while the same connection
    // writes.
    rs.detach(); // the balances are written while the employees are walked
    p.IniciaReporte();
    p.Titulo(QStringLiteral("GENERACIÓN DE SALDOS DE TIEMPO ECONOMICO "));
    // The number is right-aligned in columns 1 to 9: its heading ends where it does.
    p.AgregaEncabezado(QStringLiteral("      No.|Nombre                                 |Saldo      |Alta        Estatus       |Aviso                          "));
    p.AgregaEncabezado(QString());
    // One transaction covers all employees: the first grant that fails ends the walk and the whole
    // opening. The report lines are printed inside it, so after a failure the listing shows the
    // employees handled up to that point, although their grants did not stay.
    const bool ok = kv::inTransaction(kv::cnn(), [&] {
        for (; !rs.eof(); rs.moveNext()) {
            const long emp = long(rs.toLong(QStringLiteral("NTRAB")));
            const QDate inicio = RutinasAsistencia::InicioAntiguedad(rs.toDate(QStringLiteral("NFECANT")), rs.toDate(QStringLiteral("NEMPFECA")),
                                                                      rs.toDate(QStringLiteral("NFECA")));
            long anios = 0;
            int meses = 0;
            RutinasAsistencia::AntiguedadAnios(inicio, hoy, anios, meses);
            p.ImprimeNumero(double(emp), 9, 0, false, false, 1);
            p.Imprime(rs.text(QStringLiteral("NNOM")).replace(QLatin1Char('/'), QLatin1Char(' ')), 40, 11);
            p.ImprimeNumero(horas, 6, 2, false, false, 51);
            QString estatus, aviso;
            if (anios >= 0) {
                // An employee whose seniority has not started yet gets nothing and no status.
                if (!RutinasAsistencia::agregarTiempoEconomicoNuevoAnio(emp, desde, anio, horas)) {
                    saldosFalla("nButton2_Click", QStringLiteral("No se pudo grabar el saldo del empleado %1.").arg(emp));
                    return false;
                }
                ++res.concedidos;
                // Under six months of service the hours are granted all the same, and only the
                // printed status differs. With a start on 15/03/2024 and hoy on 20/05/2024, anios
                // is 0 and meses 2, so the line shows NO DISPONIBLE and the date 15/09/2024.
                if (anios == 0 && meses < 6) {
                    estatus = QStringLiteral("NO DISPONIBLE ");
                    aviso = QStringLiteral("DISPONIBLE HASTA EL ")
                            + (inicio.isValid() ? inicio.addMonths(6).toString(QStringLiteral("dd/MM/yyyy")) : QString());
                } else {
                    estatus = QStringLiteral("DISPONIBLE");
                }
            }
            p.Imprime(inicio.isValid() ? inicio.toString(QStringLiteral("dd/MM/yyyy")) : QString(), 10, 63);
            p.Imprime(estatus, 13, 75);
            if (!aviso.isEmpty()) p.Imprime(aviso, 35, 90);
            p.SaltoLinea();
            ++res.listados;
        }
        return true;
    });
    p.TerminaReporte();
    // Only the grants go back to 0; listados keeps the number of lines printed.
    if (!ok) res.concedidos = 0;
    return ok;
}

// ---- The balance import file ----

int contarRegistros(const QString& archivo)
{
    QFile f(archivo);
    // -1 tells the caller that the file could not be opened.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return -1;
    QTextStream in(&f);
    int n = 0;
    while (!in.atEnd()) {
        in.readLine();
        ++n;
    }
    // The title line is taken off. Blank lines are counted here although importarArchivo skips
    // them, so the result can exceed the records imported.
    return n - 1;
}

bool importarArchivo(const QString& archivo, Importacion* r, const std::function<void(const QString&)>& progreso, const QDate& hoy,
                     const kv::FiltroEmpleados::Derechos& derechos)
{
    Importacion dummy;
    Importacion& res = r ? *r : dummy;
    res = Importacion();
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        Globales::raiseErr(Globales::ErrClass::File, 53, QStringLiteral("No se ha encontrado el archivo ") + archivo + QLatin1Char('.'), kSaldos);
        ManejaError(kSaldos, QStringLiteral("importarArchivo"));
        return false;
    }
    struct Linea {
        int anio, tipo;
        long emp;
        double v[5]; // previous, current, used, cancelled, balance
    };
    // The whole file is parsed before the transaction opens, so one bad line rejects the import
    // with nothing written.
    QList<Linea> lineas;
    QTextStream in(&f);
    if (!in.atEnd()) in.readLine(); // the title line
    for (int n = 2; !in.atEnd(); ++n) {
        const QString texto = in.readLine();
        if (texto.trimmed().isEmpty()) continue;
        const QStringList c = texto.split(QLatin1Char(','));
        // Nine comma-separated fields are needed: year, employee, type, one ignored, then
        // previous, current, used, cancelled and balance. Further fields are ignored. An empty
        // numeric field fails the conversion and so rejects the line.
        bool ok = c.size() >= 9;
        double v[9] = {};
        for (int i = 0; ok && i < 9; ++i) {
            if (i == 3) continue; // not used
            v[i] = c[i].trimmed().toDouble(&ok);
        }
        // Year and employee must be whole numbers from 1 up and the type 1 or 2. The comparison
        // with the truncated value turns away input such as 2024.5, which the casts below would
        // silently cut.
        if (ok) ok = v[0] >= 1 && v[1] >= 1 && (v[2] == 1 || v[2] == 2) && v[0] == int(v[0]) && v[1] == long(v[1]);
        if (!ok) {
            saldosFalla("importarArchivo", QStringLiteral("El renglón %1 del archivo no tiene el formato esperado: %2").arg(n).arg(texto));
            return false;
        }
        lineas << Linea{int(v[0]), int(v[2]), long(v[1]), {v[4], v[5], v[6], v[7], v[8]}};
    }
    const QDateTime ahora = QDateTime::currentDateTime();
    const bool ok = kv::inTransaction(kv::cnn(), [&] {
        for (const Linea& l : lineas) {
            kv::FiltroEmpleados filtro(QString(), derechos);
            filtro.setEmpleado(l.emp);
            nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT NTRAB, NNOM FROM [CATALOGO EMPLEADOS]") + filtro.where(), filtro.valores(),
                                           saldosDonde("importarArchivo"));
            if (!rs.ok()) return false;
            // An employee not found, or outside the caller's rights, is reported and skipped; the
            // rest of the import goes on. Query and write failures, in contrast, end it.
            if (rs.eof()) {
                const QString aviso = QStringLiteral("Empleado: ") + QString::number(l.emp) + QStringLiteral(" no encontrado, por favor verifique");
                res.avisos << aviso;
                kv::MsgBox(aviso, kv::vbInformation);
                continue;
            }
            if (progreso) progreso(QStringLiteral("Importando ") + rs.text(QStringLiteral("NNOM")).replace(QLatin1Char('/'), QLatin1Char(' ')));
            // Must be worked out before saldosEscribir replaces the row, or the difference would
            // be taken against the new figures. If the file says 24 and ConsultaSaldoAnual returns
            // 16, the adjustment movement is 8.
            const double ajuste = l.v[1] - RutinasAsistencia::ConsultaSaldoAnual(l.emp, l.anio, l.tipo);
            if (!saldosEscribir(l.emp, l.anio, l.tipo, l.v[0], l.v[1], l.v[2], l.v[3], l.v[4], ahora, "importarArchivo")) return false;
            if (!RutinasAsistencia::ActualizaMovimientosSaldosHorasTE(l.emp, l.anio, hoy, ajuste, RutinasAsistencia::MovAjuste, l.tipo)) {
                saldosFalla("importarArchivo", QStringLiteral("No se pudo grabar el movimiento de ajuste del empleado %1.").arg(l.emp));
                return false;
            }
            ++res.importados;
        }
        return true;
    });
    if (!ok) res.importados = 0;
    return ok;
}

// ---- The annual balance report ----

bool Reporte(Filtros& f, int anio, sPrinter& p, const kv::FiltroEmpleados::Derechos& derechos)
{
    kv::FiltroEmpleados filtro(QStringLiteral("EMP"), derechos);
    // 2 selects active employees, 3 those who left, and any other value both.
    filtro.setEstatus(f.estatus == 2 ? kv::FiltroEmpleados::Activos : f.estatus == 3 ? kv::FiltroEmpleados::Bajas : kv::FiltroEmpleados::Todos);
    if (!filtro.selecciones({{&f.clase, "NCL", "Clase lab"},
                             {&f.depto, "NDEP", "Depto."},
                             {&f.ccto, "NCCTO", "Centro de costo"},
                             {&f.nomina, "NNOMI", "Nómina"},
                             {&f.turno, "NTURNONOMI", "Turno"},
                             {&f.empleado, "NTRAB", "No. de empleado"}})) {
        kv::MsgBox(filtro.error(), kv::vbExclamation);
        return false;
    }
    QString cond = filtro.condicion();
    QVariantList vals = filtro.valores();
    // Adds a condition with AND. Parameters are positional, so each call that adds a "?" must be
    // matched by a value appended to vals in the same order.
    const auto y = [&](const QString& parte) { cond = cond.isEmpty() ? parte : cond + QStringLiteral(" AND ") + parte; };
    if (f.tipo > 0) {
        y(QStringLiteral("SAL.TIPO = ?"));
        vals << f.tipo;
    }
    // The year is added unconditionally, so the text after WHERE is never empty even with no other
    // filter chosen.
    y(QStringLiteral("SAL.IPYEAR = ?"));
    vals << anio;
    if (f.supervisor > 0) {
        // The supervisor may stand in any of the three columns, hence the same value three times.
        y(QStringLiteral("(EMP.NSUP1 = ? OR EMP.NSUP2 = ? OR EMP.NSUP3 = ?)"));
        vals << qlonglong(f.supervisor) << qlonglong(f.supervisor) << qlonglong(f.supervisor);
    }
    // Without this column in the catalogue the query leaves it out, and the two additional-data
    // filters have no effect.
    const bool adicionales = saldosHayColumna("CATALOGO EMPLEADOS", "NDATOS_ADICIONALES");
    const QString orden = f.orden == 2   ? QStringLiteral(" ORDER BY SAL.IPYEAR, SAL.TIPO, EMP.NNOM, SAL.ATRAB")
                          : f.orden == 3 ? QStringLiteral(" ORDER BY SAL.IPYEAR, EMP.NCCTO, EMP.NDEP, SAL.TIPO, SAL.ATRAB")
                                         : QStringLiteral(" ORDER BY SAL.IPYEAR, SAL.TIPO, SAL.ATRAB");
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT SAL.*, EMP.NNOM") + (adicionales ? QStringLiteral(", EMP.NDATOS_ADICIONALES") : QString())
                                       + QStringLiteral(" FROM [SALDOS ANUALES] AS SAL INNER JOIN [CATALOGO EMPLEADOS] AS EMP ON EMP.NTRAB = SAL.ATRAB WHERE ")
                                       + cond + orden,
                                   vals, saldosDonde("Reporte"));
    if (!rs.ok()) return false;
    p.IniciaReporte();
    p.Titulo(f.titulo);
    // The number is right-aligned in columns 1 to 9: its heading ends where it does.
    p.AgregaEncabezado(QStringLiteral("      No. |Nombre                            |  Año|Anterior|    Actual| Disfrutadas|Canceladas|  Saldo|  Tipo saldo           "));
    p.AgregaEncabezado(QString());
    double total = 0;
    // Cancelling stops the rows but not the closing lines: the total then covers what was printed,
    // and the result is still true.
    for (; !rs.eof() && !p.Cancelado(); rs.moveNext()) {
        // The additional codes are packed in one text field, so they are compared here and not in
        // the query. A skipped row is neither printed nor added to the total.
        if (adicionales && (f.adicional1 > 0 || f.adicional2 > 0)) {
            const QString codigos = rs.text(QStringLiteral("NDATOS_ADICIONALES"));
            if (f.adicional1 > 0 && f.adicional1 != saldosAdicional(codigos, 0)) continue;
            if (f.adicional2 > 0 && f.adicional2 != saldosAdicional(codigos, 4)) continue;
        }
        const double saldo = rs.toDouble(QStringLiteral("SALDO"));
        p.ImprimeNumero(double(rs.toLong(QStringLiteral("ATRAB"))), 9, 0, false, false, 1);
        p.Imprime(rs.text(QStringLiteral("NNOM")).replace(QLatin1Char('/'), QLatin1Char(' ')), 35, 12);
        p.ImprimeNumero(double(rs.toLong(QStringLiteral("IPYEAR"))), 5, 0, false, false, 47);
        p.ImprimeNumero(rs.toDouble(QStringLiteral("ANTERIOR")), 10, 2, false, false, 53);
        p.ImprimeNumero(rs.toDouble(QStringLiteral("ACTUAL")), 10, 2, false, false, 62);
        p.ImprimeNumero(rs.toDouble(QStringLiteral("DISFRUTADA")), 12, 2, false, false, 73);
        p.ImprimeNumero(rs.toDouble(QStringLiteral("CANCELADA")), 10, 2, false, false, 86);
        p.ImprimeNumero(saldo, 7, 2, false, false, 97);
        p.Imprime(RutinasAsistencia::TipoTiempoDescripcion(int(rs.toLong(QStringLiteral("TIPO")))), 25, 107);
        p.SaltoLinea();
        total += saldo;
    }
    p.Estilo(11);
    p.Imprime(QStringLiteral("Total Gral.:"), 12, 92);
    p.ImprimeNumero(total, 12, 2, false, false, 105);
    p.Estilo(12);
    p.TerminaReporte();
    return true;
}

} // namespace SaldosAnuales
