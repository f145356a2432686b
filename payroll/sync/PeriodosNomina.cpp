/*
 * Rewrites the rows of [CATALOGO PERIODOS] for one payroll kind, from a start moved back by an
 * offset. CargarPeriodos fills the starts that are handed to ARMAPERIODOS, which chooses a
 * fixed-length or a half-month series, deletes the old rows and lets a builder insert the new ones
 * one by one through GrabaRegistro. A builder stops at its first failed statement, and
 * ARMAPERIODOS then rolls the transaction back. The last period of a full series is numbered 1 in
 * its name, as the first of the following year.
 */
#include "payroll/sync/PeriodosNomina.h"

#include "core/Db.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/tConfigEmpresa.h"

namespace PeriodosNomina {

namespace periodosDetalle {

const QString kModulo = QStringLiteral("UT_IMPNOMI");
const QString kMeses = QStringLiteral("EneFebMzoAbrMyoJunJulAgoSepOctNovDic");
// Two digits per month, read at (mes - 1) * 2: April starts at 6 and gives 30.
const QString kDias = QStringLiteral("312831303130313130313031");

// Month length by the calendar text (February 29 in years divisible by 4).
int diasMes(int mes, int anio)
{
    if (mes < 1 || mes > 12) return 0;
    const int d = kDias.mid((mes - 1) * 2, 2).toInt();
    return (mes == 2 && anio % 4 == 0) ? 29 : d;
}

QString dd(int dia) { return QStringLiteral("%1").arg(dia, 2, 10, QLatin1Char('0')); }

// A running day of the month that may have passed the month's end: moved once to the next month.
struct Dia {
    int anio = 0, mes = 0, dia = 0;
    // largo must be the length of the month held now. One call moves one month at most: day 37 of
    // January with 31 becomes 6 February, and December passes into January of the next year.
    void normaliza(int largo)
    {
        if (dia <= largo) return;
        dia -= largo;
        if (++mes > 12) {
            mes = 1;
            ++anio;
        }
    }
    QDate fecha() const { return QDate(anio, mes, dia); }
};

struct Series {
    int tipo;
    int numero;
    QString nombre;
    QDate ini, fin;
    int mes;
    QString lugar;
};

bool borrar(int tipo)
{
    return kv::sql::ejecutar(QStringLiteral("DELETE FROM [CATALOGO PERIODOS] WHERE IPTIPO = ?"), {tipo},
                             kv::sql::Donde(kModulo, QStringLiteral("ARMAPERIODOS")))
           >= 0;
}

// Turns a period already inserted into the last of its month. fijos knows this only when the next
// period falls in another month, so the mark comes one step late.
bool marcaCierre(int tipo, int numero)
{
    return kv::sql::ejecutar(QStringLiteral("UPDATE [CATALOGO PERIODOS] SET IPMESP = 'U' WHERE IPTIPO = ? AND IPNO = ?"),
                             {tipo, numero}, kv::sql::Donde(kModulo, QStringLiteral("ARMAPERIODOS")))
           >= 0;
}

bool fijos(int tipo, const QString& etiqueta, int dias, const QDate& inicio)
{
    const int total = numeroPeriodos(tipo, dias);
    Dia d{inicio.year(), inicio.month(), inicio.day()};
    int mesAnterior = 0, contador = 0;
    for (int j = 1; j <= total; ++j) {
        const Dia ini = d;
        Dia fin = ini;
        // Both ends count: 7 days from 31 January give day 37, which the loop below turns into 6
        // February.
        fin.dia = ini.dia + dias - 1;
        // Lengths above a month need more than one move.
        while (fin.dia > diasMes(fin.mes, fin.anio)) fin.normaliza(diasMes(fin.mes, fin.anio));
        QString parteIni;
        if (ini.mes == fin.mes && ini.anio == fin.anio) parteIni = dd(ini.dia);
        else if (ini.anio == fin.anio) parteIni = dd(ini.dia) + QLatin1Char(' ') + kMeses.mid((ini.mes - 1) * 3, 3);
        else parteIni = textoFecha(ini.fecha());
        const QString numero = QString::number(j == total ? 1 : j);
        QString nombre = etiqueta + QLatin1Char('#') + numero + QStringLiteral(" del ") + parteIni + QStringLiteral(" al ")
                         + textoFecha(fin.fecha());
        // "Sem. #1 del 26 Dic 2022 al 01 Ene 2023" has 38 characters; without "del" it has 34. A
        // long prefix can still leave the name above 35.
        if (nombre.size() > 35)
            nombre = etiqueta + QLatin1Char('#') + numero + QLatin1Char(' ') + parteIni + QStringLiteral(" al ")
                     + textoFecha(fin.fecha());
        // A period across two months goes to the later one only if more than half its length lies
        // there. With 7 days the limit is 3.5: 31 January to 6 February is February, 28 March to 3
        // April is March.
        const int mes = (j > 1 && !(fin.dia > dias / 2.0)) ? ini.mes : fin.mes;
        if (mes != mesAnterior) contador = 0;
        const QString lugar = j == total ? QStringLiteral("U") : QString::number(++contador);
        if (!GrabaRegistro(tipo, j, nombre, ini.fecha(), fin.fecha(), j == 1 ? 1 : mes, lugar)) return false;
        // Period j opens a new month, so j - 1 closes the one before; its row exists since the
        // previous turn.
        if (mes != mesAnterior && j > 1 && !marcaCierre(tipo, j - 1)) return false;
        mesAnterior = mes;
        d = fin;
        d.dia += 1;
        d.normaliza(diasMes(d.mes, d.anio));
    }
    return true;
}

bool quincenas(int tipo, const QDate& inicio)
{
    Dia d{inicio.year(), inicio.month(), inicio.day()};
    for (int j = 1; j <= 25; ++j) {
        const int md = MES_DIASNATURALES(d.mes, d.anio);
        Dia fin = d;
        // The odd period has 15 days and the even one the rest of a month, so the start days
        // repeat under an offset. From 28 December, 28 + 14 - 31 ends on 11 January; from 12
        // January, 12 + 31 - 16 ends on the 27th.
        fin.dia = (j % 2 == 1) ? d.dia + 14 : d.dia + md - 16;
        fin.normaliza(md);
        const QString nombre = QStringLiteral("Quinc. #") + QString::number(j == 25 ? 1 : j) + QStringLiteral(" del ") + dd(d.dia)
                               + QStringLiteral(" al ") + textoFecha(fin.fecha());
        // The month comes from the number, not the dates, so an offset does not move it: 23 and 24
        // give 12, and 25 gives 13, turned into 1.
        int mes = (j + 1) / 2;
        if (mes == 13) mes = 1;
        if (!GrabaRegistro(tipo, j, nombre, d.fecha(), fin.fecha(), mes, (j % 2 == 1) ? QStringLiteral("1") : QStringLiteral("U")))
            return false;
        const QDate sig = fin.fecha().addDays(1);
        d = Dia{sig.year(), sig.month(), sig.day()};
    }
    return true;
}

bool decenas(int anio)
{
    // The series is written whole: the type's earlier rows would collide with its key.
    if (!borrar(4)) return false;
    // Thirty-six periods and the first of the next year: 36 gives month 12, position 3; 37 gives
    // month 13, so January of anio + 1, position 1.
    for (int j = 1; j <= 37; ++j) {
        int mes = (j + 2) / 3;
        int a = anio;
        if (mes == 13) {
            mes = 1;
            ++a;
        }
        const int pos = j - ((j - 1) / 3) * 3;
        // The offset is not applied to this series: its periods keep to the calendar.
        const int diaIni = pos == 1 ? 1 : (pos == 2 ? 11 : 21);
        const int diaFin = pos == 1 ? 10 : (pos == 2 ? 20 : diasMes(mes, a));
        const QDate fin(a, mes, diaFin);
        const QString nombre = QStringLiteral("Decena #") + QString::number(j == 37 ? 1 : j) + QStringLiteral(" del ") + dd(diaIni)
                               + QStringLiteral(" al ") + textoFecha(fin);
        if (!GrabaRegistro(4, j, nombre, QDate(a, mes, diaIni), fin, mes, pos == 3 ? QStringLiteral("U") : QString::number(pos)))
            return false;
    }
    return true;
}

} // namespace periodosDetalle

using namespace periodosDetalle;

int MES_DIASNATURALES(int mes, int anio) { return diasMes(mes, anio); }

QString textoFecha(const QDate& d)
{
    return dd(d.day()) + QLatin1Char(' ') + kMeses.mid((d.month() - 1) * 3, 3) + QLatin1Char(' ')
           + QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0'));
}

bool CargarPeriodos(Inicios& inicios)
{
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT IPNO, IPFECI, IPNOM, IPTIPO FROM [CATALOGO PERIODOS] WHERE IPNO = 1 AND IPTIPO <= 5"),
                                   {}, kv::sql::Donde(kModulo, QStringLiteral("CargarPeriodos")));
    // Left before the array is touched, so a failed query changes nothing in it.
    if (!rs.ok()) return false;
    for (auto& f : inicios)
        if (!f.isValid()) f = Sql::zeroDate();
    for (; !rs.eof(); rs.moveNext()) {
        const int tipo = rs.value(QStringLiteral("IPTIPO")).toInt();
        // The query limits IPTIPO only from above; this check keeps a type below 1 from being used
        // as an index.
        if (tipo >= 1 && tipo <= 5) inicios[size_t(tipo)] = rs.toDate(QStringLiteral("IPFECI"));
    }
    return true;
}

bool GrabaRegistro(int tipo, int numero, const QString& nombre, const QDate& inicio, const QDate& fin, int mes,
                   const QString& lugarMes)
{
    return kv::sql::ejecutar(QStringLiteral("INSERT INTO [CATALOGO PERIODOS] (IPTIPO,IPNO,IPNOM,IPFECI,IPFECF,IPMES,IPMESP,"
                                            "IPFECIPRE,IPFECFPRE) VALUES (?,?,?,?,?,?,?,?,?)"),
                             {tipo, numero, nombre, Sql::fechaParam(inicio), Sql::fechaParam(fin), mes, lugarMes,
                              Sql::fechaParam(Sql::zeroDate()), Sql::fechaParam(Sql::zeroDate())},
                             kv::sql::Donde(kModulo, QStringLiteral("GrabaRegistro")))
           >= 0;
}

// Moves the end of 2022 to the nearest whole period and adds one for the next year's first. Type 1
// with 7 days: 362 days leave 5, not below the limit of 4, so the end moves to 2 January 2023 and
// 364 / 7 + 1 = 53. Type 5 with 10: 364 leave 4, below 5, so the end drops to 27 December and 360
// / 10 + 1 = 37.
int numeroPeriodos(int tipo, int dias)
{
    if (dias <= 0) return 0;
    const QDate refIni = tipo == 1 ? QDate(2022, 1, 3) : QDate(2022, 1, 1);
    const qint64 span = refIni.daysTo(QDate(2022, 12, 31));
    const qint64 rem = span - (span / dias) * dias;
    const QDate refFin = rem >= qint64(dias / 2.0 + 0.5) ? QDate(2023, 1, 1).addDays(dias - rem - 1)
                                                           : QDate(2022, 12, 31).addDays(-rem);
    return int(double(refIni.daysTo(refFin)) / dias + 0.5) + 1;
}

bool ARMAPERIODOS(int clase, int desfase, const QString& prefijo, int dias, const Inicios& inicios)
{
    if (clase != 1 && clase != 2 && clase != 5) return false;
    // A special kind of 33 days or more is built as half months, and its length is then not used.
    const bool quincenal = clase == 2 || (clase == 5 && dias >= 33);
    // Checked before anything is deleted, so a wrong setting keeps the kind's periods.
    if (!quincenal && dias <= 0) {
        RutinasAsistencia::nMsgOk(QStringLiteral("Instalación Períodos"),
                                  QStringLiteral("Error en número de días instalados por período. Parámetros generales."));
        return false;
    }
    const QDate base = inicios[size_t(clase)].isValid() ? inicios[size_t(clase)] : Sql::zeroDate();
    const QDate inicio = base.addDays(-desfase);
    nConnection& c = kv::cnn();
    if (!c.beginTrans()) return false;
    // The old rows go first because the new ones use the same IPTIPO and IPNO.
    bool ok = borrar(clase);
    if (ok) {
        if (quincenal) ok = quincenas(clase, inicio);
        else ok = fijos(clase, clase == 1 ? QStringLiteral("Sem. ") : prefijo.trimmed() + QLatin1Char(' '), dias, inicio);
    }
    // Done before the commit, so a failure in the ten-day series also undoes the biweekly one.
    if (ok && clase == 2 && ConfigEmpresa().ITPTIP(4) == QLatin1String("S")) ok = decenas(ConfigEmpresa().IGEANO);
    if (!ok) {
        c.rollbackTrans();
        return false;
    }
    return c.commitTrans();
}

} // namespace PeriodosNomina
