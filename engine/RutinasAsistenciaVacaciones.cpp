/*
 * Carries vacation registrations over to the day rows of the attendance table, where Reg_esVac
 * holds the kind of vacation day and Reg_PagVac the pay day. A registration is read into a
 * VacacionDias, marcaDia works out the mark of each day, and MarcarVacacion updates the day rows
 * or inserts those that don't exist. The clearing routines reset the marks and leave the rows in
 * place. Marking doesn't clear days outside the registration, so after a change the old marks must
 * be cleared first, as RemarcarVacacionesEmpleado does.
 */
#include "engine/RutinasAsistenciaVacaciones.h"

#include "controls/nText.h"
#include "core/Db.h"
#include "core/Globales.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/tConfigEmpresa.h"
#include "core/tSqlMake.h"

namespace RutinasAsistencia {

namespace {

const QString kModuloVac = QStringLiteral("RutinasAsistencia");

QString textoMarcar()
{
    return QStringLiteral("Ocurrió un error al momento de grabar las vacaciones, por favor guarde de nuevo la vacación y "
                          "verifique en el reporte de vacaciones. ");
}

kv::sql::Donde dondeVac(const char* rutina, const QString& texto = QString())
{
    return kv::sql::Donde(kModuloVac, QString::fromLatin1(rutina), texto);
}

// A day row of zeros carrying the two marks.
QString filaDeCeros(long emp, const QDate& d, int esVac, int pagVac)
{
    // Used when an update found no row for the day. The other columns are written as explicit
    // zeros or zero dates, so the new row carries nothing but its marks.
    tSqlMake i;
    i.Inicializa(QStringLiteral("REGISTRO MOVIMIENTOS"), tSqlMake::Insert);
    i.AddKey(QStringLiteral("REG_FCH"), d, true, tSqlMake::Date);
    i.AddKey(QStringLiteral("REG_EMPCVE"), qint64(emp));
    for (const char* c : {"REG_TURNO", "REG_CCTO", "REG_DEPTO", "REG_ENTRADA1", "REG_SALIDA1", "REG_ENTRADA2", "REG_SALIDA2",
                          "REG_CIMPORTE", "REG_USUARIO", "REG_MOTCVE", "REG_COM1", "REG_COM2", "REG_COM3", "REG_MinPer",
                          "REG_IniPer", "Reg_esInc", "Reg_esPer", "Reg_esSan", "Reg_esPEsp", "Reg_esPar", "Reg_Descanso",
                          "REG_HESUPCVE", "REG_HEHORAS", "Reg_HEMotivo", "Reg_PagarIncapacidad", "Reg_EsFestivo"})
        i.Add(QString::fromLatin1(c), QVariant(0));
    i.Add(QStringLiteral("REG_FECHAENT"), Sql::zeroDate(), true, tSqlMake::Date);
    i.Add(QStringLiteral("REG_MODIFICADO"), QDateTime(Sql::zeroDate(), QTime(0, 0)), true, tSqlMake::DateTime);
    i.Add(QStringLiteral("Reg_esVac"), esVac);
    i.Add(QStringLiteral("Reg_PagVac"), pagVac);
    return i.sql();
}

void avisoFalloMarcas()
{
    kv::MsgBox(QStringLiteral("Ocurrió un error al momento de grabar las vacaciones. Por favor vuelva a realizar el grabado."),
               kv::vbInformation);
}

} // namespace

VacacionDias VacacionDias::leer(const nRecordset& rs)
{
    VacacionDias v;
    v.emp = long(rs.toLong(QStringLiteral("VAC_EMPCVE")));
    v.fecha = rs.toDate(QStringLiteral("VAC_FECHA"));
    v.ffin = rs.toDate(QStringLiteral("vac_ffin"));
    v.fpag = rs.toDate(QStringLiteral("VAC_FPAG"));
    v.dias = rs.toDouble(QStringLiteral("VAC_DIAS"));
    v.septimos = rs.toDouble(QStringLiteral("Vac_7mos"));
    // The columns count from 1 and the array from 0: Vac_Dias1 goes to cat[0]. marcaDia depends on
    // this shift.
    for (int k = 0; k < 10; ++k) v.cat[k] = rs.toDouble(QStringLiteral("Vac_Dias%1").arg(k + 1));
    return v;
}

int marcaDia(const VacacionDias& v, const QDate& d, ReglaMarcas regla)
{
    // Offsets from the first day; a start is compared with its exact, possibly fractional, value.
    const double k = double(v.fecha.daysTo(d));
    if (regla == ReglaMarcas::Categorias) {
        // Plain days come first with mark 1, then the first three categories with marks 2 to 4.
        // With 6 days, 1 seventh day and categories 2 and 1, offsets 0 to 6 get 1, 7 and 8 get 2,
        // and 9 gets 3. A start of 6.5 first takes effect at offset 7.
        double inicio = v.dias + v.septimos; // the day after the plain end
        int marca = 1;
        for (int c = 0; c < 3; ++c) {
            if (v.cat[c] > 0 && k >= inicio) marca = c + 2;
            inicio += v.cat[c];
        }
        return marca;
    }
    // Here the first category is the plain part and dias plays no role; each later category gives
    // its own number as mark. With 1 seventh day, 5 in cat[0] and 3 in cat[1], offsets 0 to 5 get
    // 1 and 6 onwards get 2. Empty categories are passed over, and days past the end keep the last
    // mark.
    double inicio = v.septimos + v.cat[0];
    int marca = 1;
    for (int c = 1; c < 10; ++c) {
        if (v.cat[c] > 0 && k >= inicio) marca = c + 1;
        inicio += v.cat[c];
    }
    return marca;
}

bool MarcarVacacion(const VacacionDias& v, ReglaMarcas regla)
{
    // The pay date may lie outside the vacation, so it gets its own update, or a new row whose
    // vacation mark is 0. If it lies inside, the day loop below writes that row again with both
    // marks.
    if (v.fpag.isValid() && !Sql::isZeroDate(v.fpag)) {
        tSqlMake m;
        m.Inicializa(QStringLiteral("REGISTRO MOVIMIENTOS"), tSqlMake::Update);
        m.AddKey(QStringLiteral("REG_FCH"), v.fpag, true, tSqlMake::Date);
        m.AddKey(QStringLiteral("REG_EMPCVE"), qint64(v.emp));
        m.Add(QStringLiteral("Reg_PagVac"), 1);
        const long n = kv::sql::ejecutar(m.sql(), {}, dondeVac("MarcarVacaciones", textoMarcar() + m.sql()));
        if (n < 0) return false;
        if (n == 0) {
            const QString ins = filaDeCeros(v.emp, v.fpag, 0, 1);
            if (kv::sql::ejecutar(ins, {}, dondeVac("MarcarVacaciones", textoMarcar() + ins)) < 0) return false;
        }
    }
    // A registration without a usable range is no failure: its pay date, if it has one, is already
    // marked.
    if (!v.fecha.isValid() || !v.ffin.isValid() || Sql::isZeroDate(v.ffin)) return true;
    for (QDate d = v.fecha; d <= v.ffin; d = d.addDays(1)) {
        const int esVac = marcaDia(v, d, regla);
        // The pay mark is rewritten on every day of the range, so it must be 1 again on the pay
        // date or the loop would erase the mark set above.
        const int pagVac = d == v.fpag ? 1 : 0;
        tSqlMake m;
        m.Inicializa(QStringLiteral("REGISTRO MOVIMIENTOS"), tSqlMake::Update);
        m.AddKey(QStringLiteral("REG_FCH"), d, true, tSqlMake::Date);
        m.AddKey(QStringLiteral("REG_EMPCVE"), qint64(v.emp));
        m.Add(QStringLiteral("Reg_esVac"), esVac);
        m.Add(QStringLiteral("Reg_PagVac"), pagVac);
        bool fallo = false;
        const long n = ForzarGrabado(m.sql(), fallo);
        // Insert only when the update ran and matched nothing. After a failed update the row may
        // well exist, so the failure is reported instead.
        if (!fallo && n == 0) ForzarGrabado(filaDeCeros(v.emp, d, esVac, pagVac), fallo);
        if (fallo) {
            avisoFalloMarcas();
            return false;
        }
    }
    return true;
}

// Finding no registration on that first day counts as success. The first failure stops the
// marking, and no transaction is opened here, so a caller that needs all or nothing must provide
// one.
bool MarcarVacaciones(long emp, const QDate& primerDia, ReglaMarcas regla)
{
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT * FROM [REGISTRO DE VACACIONES] WHERE VAC_EMPCVE = ? AND VAC_FECHA = ? "
                                                  "ORDER BY VAC_EMPCVE, VAC_FECHA ASC"),
                                   {qlonglong(emp), Sql::fechaParam(primerDia)}, dondeVac("MarcarVacaciones", textoMarcar()));
    if (!rs.ok()) return false;
    // Read whole before marking: the marks are written on the same connection.
    QList<VacacionDias> vacs;
    for (; !rs.eof(); rs.moveNext()) vacs << VacacionDias::leer(rs);
    for (const VacacionDias& v : std::as_const(vacs))
        if (!MarcarVacacion(v, regla)) return false;
    return true;
}

bool BorrarVacaciones(long emp, const QDate& desde, const QDate& hasta, int que)
{
    // que 2 clears the vacation marks and any other value the pay marks, so clearing both takes
    // two calls. Both end dates are included, and a range without day rows still returns true.
    const QString sql = que == 2
        ? QStringLiteral("UPDATE [REGISTRO MOVIMIENTOS] SET REG_ESVAC = 0 WHERE REG_FCH BETWEEN ? AND ? AND REG_EMPCVE = ?")
        : QStringLiteral("UPDATE [REGISTRO MOVIMIENTOS] SET REG_PAGVAC = 0 WHERE REG_FCH BETWEEN ? AND ? AND REG_EMPCVE = ?");
    return kv::sql::ejecutar(sql, {Sql::fechaParam(desde), Sql::fechaParam(hasta), qlonglong(emp)},
                             dondeVac("BorrarVacaciones", QStringLiteral("Ocurrió un error al momento de guardar las vacaciones"))) >= 0;
}

bool BorrarVacacionesRoles(long emp, int anio)
{
    // Clears both marks from 1 January of the year to 15 February of the next: for 2024, up to 15
    // February 2025.
    return kv::sql::ejecutar(QStringLiteral("UPDATE [REGISTRO MOVIMIENTOS] SET REG_ESVAC = 0, REG_PAGVAC = 0 WHERE REG_FCH BETWEEN ? "
                                            "AND ? AND REG_EMPCVE = ?"),
                             {Sql::fechaParam(QDate(anio, 1, 1)), Sql::fechaParam(QDate(anio + 1, 2, 15)), qlonglong(emp)},
                             dondeVac("BorrarVacacionesRoles", QStringLiteral("Ocurrió un error al momento de guardar las vacaciones"))) >= 0;
}

bool BorrarRegistrosVac(const QDate& primerDia, long emp, int tipo)
{
    (void)tipo;
    // Deletes only the registration. The marks on its day rows stay until one of the clearing
    // routines runs.
    return kv::sql::ejecutar(QStringLiteral("DELETE FROM [REGISTRO DE VACACIONES] WHERE VAC_FECHA = ? AND VAC_EMPCVE = ?"),
                             {Sql::fechaParam(primerDia), qlonglong(emp)}, dondeVac("BorrarRegistrosVac")) >= 0;
}

bool RemarcarVacacionesEmpleado(long emp, ReglaMarcas regla)
{
    return kv::inTransaction(kv::cnn(), [&] {
        // The clearing must come before the marking, because MarcarVacacion writes only days of
        // registrations that exist now; marks of a deleted or shortened vacation would otherwise
        // remain. Each failure leaves the body with false.
        if (kv::sql::ejecutar(QStringLiteral("UPDATE [REGISTRO MOVIMIENTOS] SET REG_ESVAC = 0, REG_PAGVAC = 0 WHERE REG_EMPCVE = ?"),
                              {qlonglong(emp)}, dondeVac("RemarcarVacaciones")) < 0)
            return false;
        nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT * FROM [REGISTRO DE VACACIONES] WHERE VAC_EMPCVE = ? "
                                                      "ORDER BY VAC_EMPCVE, VAC_FECHA ASC"),
                                       {qlonglong(emp)}, dondeVac("RemarcarVacaciones"));
        if (!rs.ok()) return false;
        QList<VacacionDias> vacs;
        for (; !rs.eof(); rs.moveNext()) vacs << VacacionDias::leer(rs);
        for (const VacacionDias& v : std::as_const(vacs))
            if (!MarcarVacacion(v, regla)) return false;
        return true;
    });
}

void CargaAnosVacaciones(nText& combo, bool vaciar)
{
    if (vaciar) combo.Clear();
    // The year after the proposed one goes first and the query leaves it out, so it isn't listed
    // twice. With 2024 proposed and roles for 2024 and 2023, the list adds 2025, 2024, 2023.
    const int siguiente = ConfigEmpresa().anioPropuesto() + 1;
    combo.AddItem(QString::number(siguiente), siguiente, siguiente);
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT ROLYEAR FROM [Roles de vacaciones] WHERE ROLYEAR <> ? GROUP BY ROLYEAR "
                                                  "ORDER BY ROLYEAR DESC"),
                                   {siguiente}, dondeVac("CargaAnosVacaciones"));
    // Only a read that worked and found no other year adds the proposed year itself, so the list
    // then still offers two years.
    if (rs.ok() && rs.eof()) {
        combo.AddItem(QString::number(siguiente - 1), siguiente - 1, siguiente - 1);
    } else {
        for (; !rs.eof(); rs.moveNext()) {
            const int y = int(rs.toLong(QStringLiteral("ROLYEAR")));
            combo.AddItem(QString::number(y), y, y);
        }
    }
    combo.setListIndex(1);
}

bool ValidaAntiguedadVacacional(int clave, int tipo, int anios, int meses, int bandera)
{
    (void)clave, (void)tipo, (void)anios, (void)meses, (void)bandera;
    return true;
}

} // namespace RutinasAsistencia
