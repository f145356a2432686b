/*
 * Maintains the vacation roster catalogue, the periods assigned to employees from it, and the
 * marks those leave in the daily movement rows. End dates are counted in working days over a
 * Calendario, stored in eleven columns per roster, and found again by period number when an
 * employee's periods are marked. A save clears the employee's year, inserts the periods, marks pay
 * days and spans, and finally marks the hand-captured vacations again; that order and the single
 * transaction around it keep periods and day rows in step. The mass reprocess and the import of
 * older records go through the same marking.
 */
#include "attendance/RolesVacaciones.h"

#include "attendance/CapturaVacaciones.h"
#include "core/Db.h"
#include "core/FiltroEmpleados.h"
#include "core/Insta.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/tCatClasesLaborales.h"
#include "core/tCatPeriodos.h"
#include "core/sPrinter.h"
#include "core/tSqlMake.h"
#include "core/tUsuarios.h"
#include "engine/RutinasAsistenciaMotor.h"
#include "engine/RutinasAsistenciaVacaciones.h"

#include <QSet>

namespace RolesVacaciones {

namespace {

const QString kRolesMod = QStringLiteral("PRO_VACROLES");
const QString kRolesCat = QStringLiteral("VAR_ROLESVAC");

kv::sql::Donde rolesDonde(const QString& modulo, const char* rutina)
{
    return kv::sql::Donde(modulo, QString::fromLatin1(rutina));
}

// An empty date has two forms, an invalid QDate in memory and the zero date in the tables; both
// must be tested, because the zero date may come back as a valid QDate.
bool rolesFechaVacia(const QDate& d)
{
    return !d.isValid() || Sql::isZeroDate(d);
}

// Counterpart for writing: an empty date is stored as the zero date instead of an invalid value.
QDate rolesFechaGuardada(const QDate& d)
{
    return rolesFechaVacia(d) ? Sql::zeroDate() : d;
}

QString rolesDuplicado()
{
    return QStringLiteral("Registro duplicado. Revise número interno de control de periodos.");
}

// A day row of zeros carrying the two vacation marks.
QString rolesFilaDeCeros(long emp, const QDate& d, int esVac, int pagVac)
{
    tSqlMake i;
    i.Inicializa(QStringLiteral("REGISTRO MOVIMIENTOS"), tSqlMake::Insert);
    i.AddKey(QStringLiteral("REG_FCH"), d, true, tSqlMake::Date);
    i.AddKey(QStringLiteral("REG_EMPCVE"), qint64(emp));
    // Reg_esVac and Reg_PagVac are missing from this list on purpose, since they are added below
    // with the caller's values; naming them here too would put the same column twice in the
    // insert.
    for (const char* c : {"REG_TURNO", "REG_CCTO", "REG_DEPTO", "REG_ENTRADA1", "REG_SALIDA1", "REG_ENTRADA2", "REG_SALIDA2",
                          "REG_HESUPCVE", "REG_HEHORAS", "REG_CIMPORTE", "REG_COM1", "REG_COM2", "REG_COM3", "Reg_esInc",
                          "Reg_esPer", "Reg_esSan", "Reg_esPar", "Reg_esPEsp", "Reg_Descanso", "REG_IniPer", "REG_MinPer",
                          "REG_USUARIO", "REG_MOTCVE", "Reg_HEMotivo", "Reg_PagarIncapacidad", "Reg_EsFestivo"})
        i.Add(QString::fromLatin1(c), QVariant(0));
    i.Add(QStringLiteral("REG_FECHAENT"), Sql::zeroDate(), true, tSqlMake::Date);
    i.Add(QStringLiteral("REG_MODIFICADO"), QDateTime(Sql::zeroDate(), QTime(0, 0)), true, tSqlMake::DateTime);
    i.Add(QStringLiteral("Reg_esVac"), esVac);
    i.Add(QStringLiteral("Reg_PagVac"), pagVac);
    return i.sql();
}

// Update the day row, else insert it; false when the write still failed after the retries.
bool rolesMarcarDia(long emp, const QDate& d, int esVac, int pagVac, bool soloPago = false)
{
    tSqlMake m;
    m.Inicializa(QStringLiteral("REGISTRO MOVIMIENTOS"), tSqlMake::Update);
    m.AddKey(QStringLiteral("REG_FCH"), d, true, tSqlMake::Date);
    m.AddKey(QStringLiteral("REG_EMPCVE"), qint64(emp));
    // With soloPago an existing row keeps its Reg_esVac, so marking a pay day that falls inside
    // vacations does not remove the vacation mark. A row that has to be inserted takes esVac as
    // given.
    if (!soloPago) m.Add(QStringLiteral("Reg_esVac"), esVac);
    m.Add(QStringLiteral("Reg_PagVac"), pagVac);
    bool fallo = false;
    const long n = RutinasAsistencia::ForzarGrabado(m.sql(), fallo);
    if (fallo) {
        kv::MsgBox(QStringLiteral("Ocurrió un error al momento de grabar las vacaciones. Por favor borre y vuelva a capturar."),
                   kv::vbInformation);
        return false;
    }
    // A count of 0 means that the employee has no row for that day yet, so the update is followed
    // by an insert.
    if (n > 0) return true;
    RutinasAsistencia::ForzarGrabado(rolesFilaDeCeros(emp, d, esVac, pagVac), fallo);
    if (fallo)
        kv::MsgBox(QStringLiteral("Ocurrió un error al momento de grabar las vacaciones. Por favor borre y capture de nuevo."),
                   kv::vbInformation);
    return !fallo;
}

// Marks the days from..to: the day rows there are updated in one statement, those missing are
// inserted; the pay day keeps Reg_PagVac = 1, every other day of the range gets 0.
bool rolesMarcarTramo(long emp, const QDate& desde, const QDate& hasta, int esVac, const QDate& pago)
{
    // A reversed range has no days to mark and counts as success, so the caller goes on.
    if (hasta < desde) return true;
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT REG_FCH FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = ? AND REG_FCH BETWEEN ? AND ?"),
                                   {qlonglong(emp), Sql::fechaParam(desde), Sql::fechaParam(hasta)},
                                   rolesDonde(kRolesMod, "MarcarVacaciones"));
    if (!rs.ok()) return false;
    // The days that already have a row, read once: they decide which dates the single update
    // covers and which the loop below inserts.
    QSet<QDate> hay;
    for (; !rs.eof(); rs.moveNext()) hay.insert(rs.toDate(QStringLiteral("REG_FCH")));
    bool fallo = false;
    if (!hay.isEmpty()) {
        // The statement goes as finished text, so the dates are written in as literals. Chained
        // arg calls fill the lowest number left, so their order must stay that of %1 to %5.
        RutinasAsistencia::ForzarGrabado(QStringLiteral("UPDATE [REGISTRO MOVIMIENTOS] SET Reg_esVac = %1, Reg_PagVac = CASE WHEN REG_FCH = %2 "
                                                        "THEN 1 ELSE 0 END WHERE REG_EMPCVE = %3 AND REG_FCH BETWEEN %4 AND %5")
                                             .arg(esVac)
                                             .arg(Sql::sqlDate(pago))
                                             .arg(emp)
                                             .arg(Sql::sqlDate(desde), Sql::sqlDate(hasta)),
                                         fallo);
        if (fallo) {
            kv::MsgBox(QStringLiteral("Ocurrió un error al momento de grabar las vacaciones. Por favor borre y vuelva a capturar."),
                       kv::vbInformation);
            return false;
        }
    }
    // For a span from the 1st to the 5th with rows on the 1st and 2nd, the update has handled
    // those two and this loop inserts the 3rd, 4th and 5th.
    for (QDate d = desde; d <= hasta; d = d.addDays(1)) {
        if (hay.contains(d)) continue;
        RutinasAsistencia::ForzarGrabado(rolesFilaDeCeros(emp, d, esVac, d == pago ? 1 : 0), fallo);
        if (fallo) {
            kv::MsgBox(QStringLiteral("Ocurrió un error al momento de grabar las vacaciones. Por favor borre y capture de nuevo."),
                       kv::vbInformation);
            return false;
        }
    }
    return true;
}

struct RolesEmpleado {
    bool existe = false;
    int clase = 0, tipoNomina = 0;
};

RolesEmpleado rolesLeerEmpleado(long emp)
{
    // A failed read and an unknown employee look the same to the caller: existe stays false, with
    // class and payroll type 0.
    RolesEmpleado e;
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT nCL, NNOMI FROM [CATALOGO EMPLEADOS] WHERE NTRAB = ?"), {qlonglong(emp)},
                                   rolesDonde(kRolesMod, "nBarra1_Leer"));
    if (!rs.ok() || rs.eof()) return e;
    e.existe = true;
    e.clase = int(rs.toLong(QStringLiteral("nCL")));
    // Only the first character of NNOMI counts, so "1A" gives 1; a blank text or a leading letter
    // gives 0.
    e.tipoNomina = rs.text(QStringLiteral("NNOMI")).trimmed().left(1).toInt();
    return e;
}

// The vacations captured by hand whose span or pay day falls in the range the roster clearing
// touches, marked again so that a roster save never drops them.
bool rolesRemarcarCapturadas(long emp, int anio)
{
    // For 2024 the range runs from 1 January 2024 to 15 February 2025. A change to the span that
    // BorrarVacacionesRoles clears has to be matched here, or hand-captured days would be left
    // unmarked.
    const QDate ini(anio, 1, 1), fin(anio + 1, 2, 15);
    // The first test finds spans that overlap the range; the second adds rows that start in it
    // whatever their vac_ffin holds, and the third those that only have their pay day there. The
    // six dates are bound in the order of the question marks: fin, ini, then ini and fin twice.
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT * FROM [REGISTRO DE VACACIONES] WHERE VAC_EMPCVE = ? AND ((VAC_FECHA <= ? "
                                                  "AND vac_ffin >= ?) OR VAC_FECHA BETWEEN ? AND ? OR VAC_FPAG BETWEEN ? AND ?) "
                                                  "ORDER BY VAC_FECHA"),
                                   {qlonglong(emp), Sql::fechaParam(fin), Sql::fechaParam(ini), Sql::fechaParam(ini), Sql::fechaParam(fin),
                                    Sql::fechaParam(ini), Sql::fechaParam(fin)},
                                   rolesDonde(kRolesMod, "GrabarVacaciones"));
    if (!rs.ok()) return false;
    // The rows are collected before the first mark is written, so reading and writing do not
    // interleave. The first failed mark stops the run, and the caller's transaction is given up
    // with it.
    QList<RutinasAsistencia::VacacionDias> vacs;
    for (; !rs.eof(); rs.moveNext()) vacs << RutinasAsistencia::VacacionDias::leer(rs);
    for (const auto& v : std::as_const(vacs))
        if (!RutinasAsistencia::MarcarVacacion(v)) return false;
    return true;
}

bool rolesInsertarPeriodo(long emp, int anio, int consecutivo, const Periodo& p, int tipoNomina, const QDateTime& ahora)
{
    tSqlMake i;
    i.Inicializa(QStringLiteral("REGISTRO DE ROLES VACACIONALES2"), tSqlMake::Insert);
    i.AddKey(QStringLiteral("RolEmpCve"), qint64(emp));
    i.AddKey(QStringLiteral("RolYear"), anio);
    // The consecutive number completes the key with employee and year, so two periods of the same
    // employee and year need different numbers; a clash makes the insert fail, which callers
    // report as a duplicate.
    i.AddKey(QStringLiteral("RolPeriodos"), consecutivo);
    i.Add(QStringLiteral("PeriodoClave"), p.clave);
    i.Add(QStringLiteral("PeriodoRol"), p.rol);
    i.Add(QStringLiteral("PeriodoTipo"), p.tipo);
    i.Add(QStringLiteral("PeriodoS20"), p.s20);
    i.Add(QStringLiteral("PeriodoComplemento"), p.complemento);
    i.Add(QStringLiteral("PeriodoFecha"), 0);
    // The comment is cut to 255 characters before it goes into the statement, so the end of a
    // longer text is lost.
    i.Add(QStringLiteral("RolComentario"), p.comentario.left(255), true, tSqlMake::String);
    i.Add(QStringLiteral("RolUsuario"), Usuario().USER_ID);
    i.Add(QStringLiteral("RolFechaMod"), ahora, true, tSqlMake::DateTime);
    i.Add(QStringLiteral("RolAntiguedad"), QString(), true, tSqlMake::String);
    i.Add(QStringLiteral("RolPeriodoAnterior"), 0);
    i.Add(QStringLiteral("RolEstatus"), p.estatus);
    i.Add(QStringLiteral("RolTipoNomina"), tipoNomina);
    i.Add(QStringLiteral("RolPeriodoPago"), p.periodoPago);
    return kv::sql::ejecutar(i.sql(), {}, rolesDonde(kRolesMod, "GrabarVacaciones")) > 0;
}

bool rolesBorrarPeriodos(long emp, int anio)
{
    // Deleting nothing is normal for an employee without periods, so 0 rows is a success and only
    // a negative result is a failure. The insert above, in contrast, needs at least one row.
    return kv::sql::ejecutar(QStringLiteral("DELETE FROM [REGISTRO DE ROLES VACACIONALES2] WHERE RolYear = ? AND RolEmpCve = ?"),
                             {anio, qlonglong(emp)}, rolesDonde(kRolesMod, "borrarRegistros"))
           >= 0;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Calendar and end dates

Calendario Calendario::leer(int anio, const QString& descansos)
{
    Calendario c;
    c.descansos = descansos;
    c.desde = QDate(anio, 1, 1);
    // The calendar runs on to 31 January of the next year so that a roster starting late in
    // December can still find its end date; a count that goes past that day gives no date.
    c.hasta = QDate(anio + 1, 1, 31);
    int cuantos = 0;
    RutinasAsistencia::LeerFestivos(c.festivos, c.desde, c.hasta, cuantos);
    return c;
}

bool Calendario::habil(const QDate& d) const
{
    // descansos holds one letter per weekday from Monday, with S for a rest day: "NNNNNSS" rests
    // on Saturday and Sunday. A string shorter than seven leaves the remaining weekdays as working
    // days.
    if (descansos.mid(d.dayOfWeek() - 1, 1).compare(QStringLiteral("S"), Qt::CaseInsensitive) == 0) return false;
    // festivos is indexed by days since desde, so 1 January is index 0 and 1 February index 31. A
    // date outside the loaded range is not taken for a holiday.
    const qint64 i = desde.isValid() ? desde.daysTo(d) : -1;
    return !(i >= 0 && i < qint64(festivos.size()) && festivos[size_t(i)]);
}

QDate Calendario::termino(const QDate& inicio, int dias) const
{
    // Zero days or an invalid start give an invalid date, which generarTermino accepts as an empty
    // column when the band has no days.
    if (dias <= 0 || !inicio.isValid()) return QDate();
    // A week without a working day would never end the count.
    if (descansos.count(QLatin1Char('S'), Qt::CaseInsensitive) >= 7) return QDate();
    int n = 0;
    // The start day itself counts if it is a working day: two days from a Friday, with Saturday
    // and Sunday as rest and no holiday, end on Monday. Rest days and holidays are stepped over
    // without counting.
    for (QDate d = inicio;; d = d.addDays(1)) {
        if (hasta.isValid() && d > hasta) return QDate();
        if (habil(d) && ++n == dias) return d;
    }
}

std::array<int, 6> diasPorBanda(const tCatClasesLaborales& clases, int clase)
{
    std::array<int, 6> d{};
    // Bands are numbered 1 to 6 when the class catalogue is asked but stored from index 0, so band
    // 1 is element 0; generarTermino undoes the same shift.
    for (int k = 1; k <= 6; ++k) d[size_t(k - 1)] = int(clases.diasVacaciones(clase, k));
    return d;
}

QList<int> columnasDeBanda(bool semestral, int banda)
{
    // A semestral roster gives each band two columns, so band 3 fills 5 and 6, and band 6 only 11.
    // An annual roster uses one column per band up to 5, and band 6 fills 6 to 11, which lets
    // marking look up a column directly by period number.
    if (semestral) return banda >= 6 ? QList<int>{11} : QList<int>{2 * banda - 1, 2 * banda};
    if (banda >= 6) return {6, 7, 8, 9, 10, 11};
    return {banda};
}

bool generarTermino(Rol& r, const std::array<int, 6>& dias, const Calendario& cal, QString& error)
{
    // The dates are built on a copy that replaces r only at the end, so a failure on a later band
    // leaves the caller's roster with its earlier dates.
    Rol nuevo = r;
    nuevo.fin.fill(QDate());
    nuevo.finCom.fill(QDate());
    for (int k = 1; k <= 6; ++k) {
        const int g = dias[size_t(k - 1)];
        const QDate fin = cal.termino(r.inicio, g);
        // The complement is counted from the roster's start together with the band's days: 6 days
        // and a complement of 3 give the ninth working day. Without a complement these columns
        // stay empty.
        const QDate com = r.complemento > 0 ? cal.termino(r.inicio, g + r.complemento) : QDate();
        // Only a positive count without an end date is an error. A band with 0 days passes with an
        // empty date, so a class with no days in some band can still be generated.
        if ((g > 0 && !fin.isValid()) || (r.complemento > 0 && g + r.complemento > 0 && !com.isValid())) {
            error = QStringLiteral("No se pudo calcular el día de término del rol %1: el conteo pasa del %2.")
                        .arg(r.numero)
                        .arg(cal.hasta.toString(QStringLiteral("dd/MM/yyyy")));
            return false;
        }
        for (int c : columnasDeBanda(r.semestral, k)) {
            nuevo.fin[size_t(c - 1)] = fin;
            nuevo.finCom[size_t(c - 1)] = com;
        }
    }
    r = nuevo;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Roster catalogue

QString validarAnio(int anio)
{
    // 0 gets its own message because it stands for a year that was not given; anioCatalogo returns
    // that value when nothing numeric is stored.
    if (anio == 0) return QStringLiteral("Favor de indicar el año vacacional.");
    if (anio < 1000 || anio > 9999) return QStringLiteral("El valor del año debe ser de 4 dígitos.");
    return QString();
}

QList<Rol> leerRoles(int anio, int tipo, int clase)
{
    QList<Rol> out;
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT * FROM [ROLES DE VACACIONES] WHERE ROLYEAR = ? AND ROLTIPO = ? AND "
                                                  "ROLCLASELABORAL = ? ORDER BY ROLNUMERO ASC"),
                                   {anio, tipo, clase}, rolesDonde(kRolesCat, "RefillActual"));
    for (; !rs.eof(); rs.moveNext()) {
        Rol r;
        r.anio = anio;
        r.tipo = tipo;
        r.clase = clase;
        r.numero = long(rs.toLong(QStringLiteral("ROLNUMERO")));
        r.periodoPago = long(rs.toLong(QStringLiteral("ROLPERIODOPAGO")));
        r.periodoFecha = rs.toDate(QStringLiteral("ROLPERIODOFECHA"));
        r.inicio = rs.toDate(QStringLiteral("ROLFECHAINICIO"));
        r.complemento = int(rs.toLong(QStringLiteral("ROLCOMPLEMENTODIAS")));
        r.semestral = rs.toBool(QStringLiteral("ROLSEMESTRAL"));
        r.descansos = rs.text(QStringLiteral("ROLDESCANSOS"));
        r.usuario = int(rs.toLong(QStringLiteral("ROLMODUSER")));
        r.modificado = rs.toDateTime(QStringLiteral("ROLMODFECHA"));
        for (int i = 1; i <= 11; ++i) {
            const QDate f = rs.toDate(QStringLiteral("ROLFECHAFIN%1").arg(i));
            const QDate c = rs.toDate(QStringLiteral("ROLFECHAFIN%1COM").arg(i));
            // A stored zero date becomes an invalid QDate, so the end-date columns can be tested
            // with isValid alone, as Reporte does.
            r.fin[size_t(i - 1)] = rolesFechaVacia(f) ? QDate() : f;
            r.finCom[size_t(i - 1)] = rolesFechaVacia(c) ? QDate() : c;
        }
        out << r;
    }
    return out;
}

bool grabarRoles(const QList<Rol>& roles, QString& error)
{
    // The years of the whole list are checked before the transaction opens, so a bad year in the
    // last roster stops the save before the first one is touched.
    for (const Rol& r : roles) {
        error = validarAnio(r.anio);
        if (!error.isEmpty()) return false;
    }
    const QDateTime ahora = QDateTime::currentDateTime();
    const bool ok = kv::inTransaction(kv::cnn(), [&] {
        for (const Rol& r : roles) {
            // Rows without a roster number, such as blank grid lines, are passed over and do not
            // fail the save.
            if (r.numero <= 0) continue;
            // Each roster is replaced by delete and insert under the same key. If a number appears
            // twice in the list, the second deletes the first, so the later one stays.
            if (!borrarRol(r.anio, r.tipo, r.clase, r.numero)) return false;
            // The pay period of the roster's own year, not the user's current one.
            tCatPeriodos periodos;
            int anio = r.anio;
            // A pay period that is not found does not stop the save: the roster is stored with the
            // zero date. MarcarVacacionesRoles2 searches the period again and cancels there if it
            // is still missing.
            const QDate fechaPago = periodos.Buscar(r.tipo, int(r.periodoPago), anio, true) ? periodos.IPFECI() : Sql::zeroDate();
            tSqlMake i;
            i.Inicializa(QStringLiteral("ROLES DE VACACIONES"), tSqlMake::Insert);
            i.AddKey(QStringLiteral("ROLYEAR"), r.anio);
            i.AddKey(QStringLiteral("ROLTIPO"), r.tipo);
            i.AddKey(QStringLiteral("ROLNUMERO"), qint64(r.numero));
            i.AddKey(QStringLiteral("ROLCLASELABORAL"), r.clase);
            i.Add(QStringLiteral("ROLPERIODOPAGO"), qint64(r.periodoPago));
            i.Add(QStringLiteral("ROLPERIODOFECHA"), fechaPago, true, tSqlMake::Date);
            i.Add(QStringLiteral("ROLFECHAINICIO"), rolesFechaGuardada(r.inicio), true, tSqlMake::Date);
            i.Add(QStringLiteral("ROLMES"), r.inicio.isValid() ? r.inicio.month() : 0);
            i.Add(QStringLiteral("ROLCOMPLEMENTODIAS"), r.complemento);
            i.Add(QStringLiteral("ROLSEMESTRAL"), r.semestral ? 1 : 0);
            i.Add(QStringLiteral("ROLDESCANSOS"), r.descansos.left(7), true, tSqlMake::String);
            i.Add(QStringLiteral("ROLMODFECHA"), ahora, true, tSqlMake::DateTime);
            i.Add(QStringLiteral("ROLMODUSER"), Usuario().USER_ID);
            for (int k = 1; k <= 11; ++k)
                i.Add(QStringLiteral("ROLFECHAFIN%1").arg(k), rolesFechaGuardada(r.fin[size_t(k - 1)]), true, tSqlMake::Date);
            for (int k = 1; k <= 11; ++k)
                i.Add(QStringLiteral("ROLFECHAFIN%1COM").arg(k), rolesFechaGuardada(r.finCom[size_t(k - 1)]), true, tSqlMake::Date);
            // Returning false gives up the whole transaction, deletions included, so the catalogue
            // never keeps half of a list.
            if (kv::sql::ejecutar(i.sql(), {}, rolesDonde(kRolesCat, "GrabarRoles")) <= 0) return false;
        }
        return true;
    });
    if (!ok && error.isEmpty()) error = QStringLiteral("Error de rol duplicado.");
    return ok;
}

bool borrarRol(int anio, int tipo, int clase, long numero)
{
    // Success includes deleting nothing; grabarRoles relies on that, because a new roster has no
    // earlier row to remove.
    return kv::sql::ejecutar(QStringLiteral("DELETE FROM [ROLES DE VACACIONES] WHERE ROLYEAR = ? AND ROLTIPO = ? AND ROLCLASELABORAL = ? "
                                            "AND ROLNUMERO = ?"),
                             {anio, tipo, clase, qlonglong(numero)}, rolesDonde(kRolesCat, "nGrid2_Delete"))
           >= 0;
}

QString nombreMes(int mes)
{
    static const char* const kMeses[] = {"ENERO", "FEBRERO", "MARZO", "ABRIL", "MAYO", "JUNIO", "JULIO", "AGOSTO", "SEPTIEMBRE",
                                         "OCTUBRE", "NOVIEMBRE", "DICIEMBRE"};
    // A month outside 1 to 12 gives an empty text. QDate::month returns 0 for an invalid date, so
    // Reporte can pass the month of an empty start without checking it.
    return mes >= 1 && mes <= 12 ? QString::fromLatin1(kMeses[mes - 1]) : QString();
}

void Reporte(sPrinter& p, int anio, int tipo, int clase, const QString& nombreTipo, const QString& nombreClase)
{
    const QList<Rol> roles = leerRoles(anio, tipo, clase);
    bool semestral = false;
    // One semestral roster is enough to switch the headings of the whole table to pairs of
    // periods, although each row still picks its columns by its own flag.
    for (const Rol& r : roles) semestral = semestral || r.semestral;
    const QStringList titulos = semestral ? QStringList{"1 y 2", "3 y 4", "5 y 6", "7 y 8", "9 y 10", "11 en adelante"}
                                          : QStringList{"1", "2", "3", "4", "5", "6..."};
    // The text is padded or cut to exactly n characters, so a long name cannot push the bars of
    // the heading out of line.
    auto ajusta = [](const QString& t, int n) { return t.trimmed().leftJustified(n, QLatin1Char(' '), true); };
    p.IniciaReporte();
    p.Titulo(QStringLiteral("TABLA DE ROLES VACACIONALES AÑO ") + QString::number(anio));
    p.FechaEncabezado(QStringLiteral("Tabla para programar vacaciones, disfrutes o pagos."));
    p.AgregaEncabezado(QStringLiteral("Tipo Nómina:|") + ajusta(nombreTipo, 9)
                       + QStringLiteral(" |       |           |       |    | Número de días hábiles a disfrutar de acuerdo al periodo. "));
    // Each day column's title ends its first word where the column's right-aligned day ends
    // (columns 58, 66, ... 98), so the title stands over its values.
    QString clases = QStringLiteral("Clase laboral:|") + ajusta(nombreClase, 15);
    QList<int> columnas{1, 16};
    for (int i = 0; i < 6; ++i) {
        clases += QLatin1Char('|') + titulos[i];
        // For "11 en adelante" (i = 5) the first word has 2 characters and the title starts at 58
        // + 40 - 2 + 1 = 97, ending its first word at 98. The list needs one column for each part
        // of clases between the bars, eight in all.
        columnas << 58 + 8 * i - int(titulos[i].section(QLatin1Char(' '), 0, 0).size()) + 1;
    }
    p.AgregaEncabezadoEn(clases, columnas);
    p.AgregaEncabezado(QStringLiteral("Número   Quincena   Fecha de     |          | Día de     |"));
    p.AgregaEncabezado(QStringLiteral("de rol   de pago    inicio       Mes          inicio     |")
                       + (Insta::swEmpresa == Insta::kEdicion121 ? QStringLiteral("  10      11      12      13      14         15")
                                                                 : QString()));
    p.AgregaEncabezado(QString());
    // Prints the rows once for each table; the two passes differ only in the set of end dates they
    // read, so rows and column widths stay equal in both.
    auto seccion = [&](bool complemento) {
        for (const Rol& r : roles) {
            if (r.numero <= 0) continue;
            p.ImprimeNumero(double(r.numero), 6);
            p.Espacios(3);
            p.ImprimeNumero(double(r.periodoPago), 8);
            p.Espacios(3);
            p.Imprime(r.inicio.isValid() ? r.inicio.toString(QStringLiteral("dd/MM/yyyy")) : QString(), 12);
            p.Imprime(nombreMes(r.inicio.month()), 12);
            p.ImprimeNumero(double(r.inicio.isValid() ? r.inicio.day() : 0), 6);
            // A semestral roster shows the odd columns, an annual one the first six.
            for (int b = 1; b <= 6; ++b) {
                // For bands 1 to 6 a semestral row reads columns 1, 3, 5, 7, 9 and 11.
                // columnasDeBanda puts the same date in both columns of a band, so nothing is lost
                // by skipping the even ones.
                const int col = r.semestral ? 2 * b - 1 : b;
                const QDate d = (complemento ? r.finCom : r.fin)[size_t(col - 1)];
                // Only the day of the month is printed, and an empty end date goes out as 0.
                p.ImprimeNumero(double(d.isValid() ? d.day() : 0), 8);
            }
            p.SaltoLinea();
        }
    };
    seccion(false);
    // Class 5 gets only the first table.
    if (clase != 5) {
        p.SaltoLinea();
        p.Imprime(QStringLiteral("Tabla 2 con complemento"));
        p.SaltoLinea();
        seccion(true);
    }
    p.TerminaReporte();
}

int anioCatalogo()
{
    return RutinasAsistencia::RegisterGet(QStringLiteral("VAR_ROLESVAC_ANIO")).trimmed().toInt();
}

void guardarAnioCatalogo(int anio)
{
    RutinasAsistencia::RegisterPut(QStringLiteral("VAR_ROLESVAC_ANIO"), QString::number(anio));
}

// ---------------------------------------------------------------------------------------------
// Employee periods

QList<Periodo> cargarPeriodos(long emp, int anio)
{
    QList<Periodo> out;
    // Sorting by RolPeriodos returns the lines in the order in which they were saved, and
    // GrabarVacaciones numbers them again from their place in its list.
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT * FROM [REGISTRO DE ROLES VACACIONALES2] WHERE RolEmpCve = ? AND RolYear = ? "
                                                  "ORDER BY RolYear ASC, RolPeriodos ASC"),
                                   {qlonglong(emp), anio}, rolesDonde(kRolesMod, "Refill"));
    for (; !rs.eof(); rs.moveNext()) {
        Periodo p;
        p.anio = int(rs.toLong(QStringLiteral("RolYear")));
        p.clave = int(rs.toLong(QStringLiteral("PeriodoClave")));
        p.rol = int(rs.toLong(QStringLiteral("PeriodoRol")));
        p.tipo = int(rs.toLong(QStringLiteral("PeriodoTipo")));
        p.s20 = int(rs.toLong(QStringLiteral("PeriodoS20")));
        p.complemento = int(rs.toLong(QStringLiteral("PeriodoComplemento")));
        p.comentario = rs.text(QStringLiteral("RolComentario"));
        p.estatus = int(rs.toLong(QStringLiteral("RolEstatus")));
        p.periodoPago = int(rs.toLong(QStringLiteral("RolPeriodoPago")));
        p.consecutivo = int(rs.toLong(QStringLiteral("RolPeriodos")));
        p.usuario = int(rs.toLong(QStringLiteral("RolUsuario")));
        p.modificado = rs.toDateTime(QStringLiteral("RolFechaMod"));
        out << p;
    }
    return out;
}

QString textoEstatus(int estatus)
{
    // 0 and 1 both read as active. The number also decides the marking: MarcarVacacionesRoles2
    // leaves out periods with 3 or more.
    switch (estatus) {
    case 0:
    case 1: return QStringLiteral("Activo");
    case 2: return QStringLiteral("Aplicado");
    case 3: return QStringLiteral("Excluido");
    default: return QString();
    }
}

std::optional<long> PeriodoRolNomina(int rol, int clase, int tipoNomina, int anio)
{
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT ROLPERIODOPAGO FROM [ROLES DE VACACIONES] WHERE ROLYEAR = ? AND ROLTIPO = ? "
                                                  "AND ROLNUMERO = ? AND ROLCLASELABORAL = ?"),
                                   {anio, tipoNomina, rol, clase}, rolesDonde(QStringLiteral("PRO_VACROLES2"), "PeriodoRolNomina"));
    // A failed read and a roster that does not exist both give nullopt; the import turns that into
    // pay period 0.
    if (!rs.ok() || rs.eof()) return std::nullopt;
    return long(rs.toLong(QStringLiteral("ROLPERIODOPAGO")));
}

// Goes through the employee's active periods, finds the roster of each by year, number and class,
// and writes the pay day and then the span. Fallo means that a read or write failed and the caller
// should undo; Cancelado means that a pay period was missing. The function opens no transaction of
// its own, so its callers provide it.
Marcado MarcarVacacionesRoles2(long emp, int anio, int clase)
{
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT * FROM [REGISTRO DE ROLES VACACIONALES2] WHERE RolEmpCve = ? AND RolYear = ? "
                                                  "ORDER BY RolPeriodos"),
                                   {qlonglong(emp), anio}, rolesDonde(kRolesMod, "MarcarVacaciones"));
    if (!rs.ok()) return Marcado::Fallo;
    struct Fila {
        int clave, rol, tipo, complemento;
    };
    QList<Fila> filas;
    for (; !rs.eof(); rs.moveNext()) {
        // Excluded periods and those without a roster are left out here, so neither their pay day
        // nor their span is marked.
        if (rs.toLong(QStringLiteral("RolEstatus")) >= 3 || rs.toLong(QStringLiteral("PeriodoRol")) < 1) continue;
        filas << Fila{int(rs.toLong(QStringLiteral("PeriodoClave"))), int(rs.toLong(QStringLiteral("PeriodoRol"))),
                      int(rs.toLong(QStringLiteral("PeriodoTipo"))), int(rs.toLong(QStringLiteral("PeriodoComplemento")))};
    }
    for (const Fila& f : std::as_const(filas)) {
        // A period number below 1 has no end-date column: nothing to mark.
        if (f.clave < 1) continue;
        nRecordset rol = kv::sql::abrir(QStringLiteral("SELECT * FROM [ROLES DE VACACIONES] WHERE ROLYEAR = ? AND ROLNUMERO = ? AND "
                                                       "ROLCLASELABORAL = ? ORDER BY ROLTIPO"),
                                        {anio, f.rol, clase}, rolesDonde(kRolesMod, "MarcarVacaciones"));
        if (!rol.ok()) return Marcado::Fallo;
        // A period whose roster is not in the catalogue is skipped without a message, and the
        // remaining periods are still marked. When several payroll types share the number, the
        // lowest ROLTIPO is used.
        if (rol.eof()) continue;
        // The last column serves every later period, so period 14 reads column 11. Period 3 with
        // complement 1 reads ROLFECHAFIN3COM, and without it ROLFECHAFIN3.
        const int banda = std::min(f.clave, 11);
        const QDate ini = rol.toDate(QStringLiteral("ROLFECHAINICIO"));
        const QDate fin = rol.toDate(QStringLiteral("ROLFECHAFIN%1%2").arg(banda).arg(f.complemento == 1 ? QStringLiteral("COM") : QString()));
        const int tipo = int(rol.toLong(QStringLiteral("ROLTIPO")));
        const int numPago = int(rol.toLong(QStringLiteral("ROLPERIODOPAGO")));
        tCatPeriodos periodos;
        int anioPago = anio; // the roster year's periods
        if (!periodos.Buscar(tipo, numPago, anioPago, true)) {
            kv::MsgBox(QStringLiteral("No se encontró el periodo %1\r\nProceso cancelado.").arg(numPago), kv::vbExclamation);
            // Marks already written for earlier periods remain, since Cancelado is not Fallo:
            // GrabarVacaciones carries on and keeps the saved periods.
            return Marcado::Cancelado;
        }
        const QDate pago = periodos.IPFECI();
        // The pay day is marked before the dates are checked because a roster without a start or
        // end still has one, and because it may lie outside the span. Only the pay mark of an
        // existing row is changed.
        if (!rolesMarcarDia(emp, pago, 0, 1, true)) return Marcado::Fallo;
        if (rolesFechaVacia(ini) || rolesFechaVacia(fin)) continue;
        // Only type 1 marks the span as vacation; other types write 0 in Reg_esVac over the same
        // days. pago is passed again so that a pay day inside the span keeps its mark.
        if (!rolesMarcarTramo(emp, ini, fin, f.tipo == 1 ? 1 : 0, pago)) return Marcado::Fallo;
    }
    return Marcado::Hecho;
}

bool GrabarVacaciones(long emp, int anio, const QList<Periodo>& lineas, QString& error)
{
    error.clear();
    // Checked before validarAnio so that 0 and negative years get this window's own message.
    if (anio <= 0) {
        error = QStringLiteral("No se ha indicado el año de periodo vacacional");
        return false;
    }
    error = validarAnio(anio);
    if (!error.isEmpty()) return false;
    if (!CapturaVacaciones::puedeModificar(emp)) {
        error = QStringLiteral("No tiene permisos para modificar datos de este empleado.");
        return false;
    }
    const RolesEmpleado e = rolesLeerEmpleado(emp);
    const QDateTime ahora = QDateTime::currentDateTime();
    const bool ok = kv::inTransaction(kv::cnn(), [&] {
        // Both the stored periods and the day marks of the year go first; otherwise a period
        // removed from the list would leave its marks behind, and the inserts would clash with the
        // old keys.
        if (!rolesBorrarPeriodos(emp, anio) || !RutinasAsistencia::BorrarVacacionesRoles(emp, anio)) return false;
        int insertados = 0;
        for (int j = 0; j < lineas.size(); ++j) {
            if (lineas[j].anio <= 0) continue;
            if (!rolesInsertarPeriodo(emp, lineas[j].anio, j + 1, lineas[j], e.tipoNomina, ahora)) {
                error = rolesDuplicado();
                return false;
            }
            ++insertados;
        }
        if (insertados > 0 && MarcarVacacionesRoles2(emp, anio, e.clase) == Marcado::Fallo) return false;
        // This runs even when no period was inserted, because the clearing above has happened all
        // the same and may have taken hand-captured days with it.
        return rolesRemarcarCapturadas(emp, anio);
    });
    // A message set inside the transaction, such as the duplicate one, is kept; this general text
    // covers the failures that set none.
    if (!ok && error.isEmpty()) error = QStringLiteral("Ocurrió un error al momento de grabar las vacaciones.");
    return ok;
}

int ReprocesarRolesTodos(int anio)
{
    kv::FiltroEmpleados f;
    f.setEstatus(kv::FiltroEmpleados::Activos);
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT NTRAB, nCL FROM [CATALOGO EMPLEADOS]") + f.where() + QStringLiteral(" ORDER BY NTRAB"),
                                   f.valores(), rolesDonde(kRolesMod, "ReprocesarRolesTodos"));
    QList<QPair<long, int>> emps;
    for (; !rs.eof(); rs.moveNext()) emps << qMakePair(long(rs.toLong(QStringLiteral("NTRAB"))), int(rs.toLong(QStringLiteral("nCL"))));
    // Employees go in batches, one transaction each, to spare a commit per employee; a batch
    // where a write fails is undone and run again one employee per transaction, so only that
    // employee's marks are lost.
    constexpr int kLote = 200;
    int marcados = 0;
    for (int i = 0; i < emps.size(); i += kLote) {
        // With 450 employees the batches are 0 to 199, 200 to 399 and 400 to 449; min keeps the
        // last one inside the list.
        const int fin = std::min<int>(int(emps.size()), i + kLote);
        int hechos = 0;
        const bool ok = kv::inTransaction(kv::cnn(), [&] {
            hechos = 0;
            for (int j = i; j < fin; ++j) {
                const Marcado m = MarcarVacacionesRoles2(emps[j].first, anio, emps[j].second);
                if (m == Marcado::Fallo) return false;
                // A cancelled employee is not counted but does not undo the batch either. An
                // employee without periods does count, since marking an empty list ends in Hecho.
                if (m == Marcado::Hecho) ++hechos;
            }
            return true;
        });
        if (ok) {
            // The batch's count is added only once its transaction has succeeded, so an undone
            // batch adds nothing and its employees are not counted twice by the loop below.
            marcados += hechos;
            continue;
        }
        for (int j = i; j < fin; ++j) {
            Marcado m = Marcado::Hecho;
            // The transaction fails only on Fallo, so a cancelled employee keeps the marks made so
            // far; the second test then keeps that employee out of the count.
            if (kv::inTransaction(kv::cnn(), [&] { return (m = MarcarVacacionesRoles2(emps[j].first, anio, emps[j].second)) != Marcado::Fallo; })
                && m == Marcado::Hecho)
                ++marcados;
        }
    }
    return marcados;
}

int ImportarRolesAnteriores(int anioCatalogo, QString& error)
{
    error.clear();
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT R.*, CE.nCL AS CLASE_EMP, CE.NTRAB AS NTRAB_EMP FROM [REGISTRO DE ROLES VACACIONALES] "
                                                  "AS R LEFT JOIN [CATALOGO EMPLEADOS] AS CE ON CE.NTRAB = R.ROLEmpCve "
                                                  "ORDER BY R.ROLYEAR, R.ROLEmpCve"),
                                   {}, rolesDonde(kRolesMod, "GrabarVacaciones"));
    if (!rs.ok()) return 0;
    struct Fuente {
        long emp;
        int anio, tipoNomina, clase;
        bool conClase;
        std::array<Periodo, 3> huecos;
    };
    QList<Fuente> fuentes;
    for (; !rs.eof(); rs.moveNext()) {
        Fuente s;
        s.emp = long(rs.toLong(QStringLiteral("ROLEmpCve")));
        s.anio = int(rs.toLong(QStringLiteral("ROLYEAR")));
        s.tipoNomina = int(rs.toLong(QStringLiteral("RolTipoNomina")));
        // The left join also returns records of employees who are no longer in the catalogue;
        // NTRAB_EMP is null for them, and their periods are imported with pay period 0.
        s.conClase = !rs.isNull(QStringLiteral("NTRAB_EMP"));
        s.clase = int(rs.toLong(QStringLiteral("CLASE_EMP")));
        // The older table keeps three periods side by side in numbered columns; each becomes a
        // Periodo here and later a row of its own.
        for (int k = 1; k <= 3; ++k) {
            Periodo& p = s.huecos[size_t(k - 1)];
            p.anio = s.anio;
            p.clave = int(rs.toLong(QStringLiteral("PeriodoClave%1").arg(k)));
            p.rol = int(rs.toLong(QStringLiteral("PeriodoRol%1").arg(k)));
            p.tipo = int(rs.toLong(QStringLiteral("PeriodoTipo%1").arg(k)));
            p.s20 = int(rs.toLong(QStringLiteral("PeriodoS20%1").arg(k)));
            p.complemento = int(rs.toLong(QStringLiteral("PeriodoComplemento%1").arg(k)));
            p.comentario = QStringLiteral("Carga inicial desde Excel");
            p.estatus = 1;
        }
        fuentes << s;
    }
    const QDateTime ahora = QDateTime::currentDateTime();
    int convertidas = 0;
    for (Fuente& s : fuentes) {
        // Each source record has its own transaction, so when one fails the earlier ones stay
        // converted. If two records share employee and year, the later one replaces the earlier,
        // because the year is cleared first.
        const bool ok = kv::inTransaction(kv::cnn(), [&] {
            if (!rolesBorrarPeriodos(s.emp, s.anio) || !RutinasAsistencia::BorrarVacacionesRoles(s.emp, s.anio)) return false;
            int insertados = 0;
            for (int k = 1; k <= 3; ++k) {
                Periodo& p = s.huecos[size_t(k - 1)];
                // An empty slot is skipped but the others keep their number: slots 1 and 3 are
                // stored as RolPeriodos 1 and 3.
                if (p.clave < 1) continue;
                // The pay period is looked up in the rosters of anioCatalogo, while the marking
                // below uses the record's own year.
                p.periodoPago = s.conClase ? int(PeriodoRolNomina(p.rol, s.clase, s.tipoNomina, anioCatalogo).value_or(0)) : 0;
                if (!rolesInsertarPeriodo(s.emp, s.anio, k, p, s.tipoNomina, ahora)) {
                    error = rolesDuplicado();
                    return false;
                }
                ++insertados;
            }
            if (insertados > 0 && MarcarVacacionesRoles2(s.emp, s.anio, s.clase) == Marcado::Fallo) return false;
            return rolesRemarcarCapturadas(s.emp, s.anio);
        });
        if (!ok) {
            if (error.isEmpty()) error = QStringLiteral("Ocurrió un error al momento de grabar las vacaciones.");
            // The import stops at the first record that fails; the returned count tells how many
            // were converted before it, and error says why.
            break;
        }
        ++convertidas;
    }
    return convertidas;
}

} // namespace RolesVacaciones
