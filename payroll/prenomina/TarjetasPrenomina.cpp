/*
 * Prints one attendance card per employee as the run delivers them. The constructor fixes the card
 * type and the payroll period; empleado opens the document on the first card, and fin closes it.
 * ImprimeTarjeta writes a card from top to bottom: letterhead, employee data, statement, column
 * headers, a line per day, summary and signatures. The day lines fill one Cuentas, which the
 * summary prints, so they must come first. The layout number, which is not the same as the card
 * type, decides the columns, and the same column positions recur in the headers, the day lines and
 * the separators, so they have to change together.
 */
#include "payroll/prenomina/TarjetasPrenomina.h"

#include "core/DataFolder.h"
#include "core/Insta.h"
#include "core/RutinasAsistencia.h"
#include "core/sPrinter.h"
#include "core/tbEmpleados.h"
#include "core/tCacheCCostos.h"
#include "core/tCatPeriodos.h"
#include "core/tUsuarios.h"
#include "engine/cHorario.h"
#include "payroll/prenomina/ConceptosPrenomina.h"
#include "payroll/prenomina/RangosPrenomina.h"

#include <QFileInfo>

#include <map>

namespace kv::payroll {

namespace tarjetas {

// The broken bar drawn between columns; the blanks and bars of kRegla follow the same idea for the
// whole width.
const QString kSep = QString(QChar(0x00A6));
// The customer's allowance for field work, shown beside the meal and transport columns.
const QString kEtiquetaCampo = QStringLiteral("CAMPO");

const QString kRegla = QStringLiteral("    |          |          |       |            |             |         |                |         |   "
                                      "                   |        |             |          |            |            ");

// Goes by card type, not by layout: type 5 has a title of its own although it shares its columns
// with type 3. Type 1 takes the default.
QString titulo(int tipo)
{
    switch (tipo) {
    case 2: return QStringLiteral("TARJETA DE TIEMPO CONFIANZA");
    case 3: return QStringLiteral("TARJETA DE TIEMPO HONORARIOS");
    case 4: return QStringLiteral("CONTROL DE VACACIONES DISFRUTADAS");
    case 5: return QStringLiteral("TARJETA DE ASISTENCIA DEL PERSONAL DE MANDO");
    default: return QStringLiteral("TARJETA DE TIEMPO BASE");
    }
}

// Takes seconds since midnight and drops what is left below a minute: 63000 gives 17:30.
QString hhmm(int segundos)
{
    return RutinasAsistencia::PadCero(segundos / 3600, 2) + QLatin1Char(':') + RutinasAsistencia::PadCero((segundos / 60) % 60, 2);
}

// Totals of one card. ImprimeTarjeta starts a new set at zero for each employee, cuentaDia and
// columnasDeMarcas add to it day by day, and lineasResumen reads it.
struct Cuentas {
    int trabajados = 0, descansados = 0, omisiones = 0, vacaciones = 0, completas = 0, primas = 0, faltas = 0;
    int comisiones = 0, oficiales = 0, descansosTrabajados = 0;
    double extras = 0;
};

// What every day line of one card reads besides its day.
struct Tarjeta {
    int lay = 1;
    bool turnoPropio = false, exento = false;
    double reduccionBase = 0; // hours a grouper employee is scheduled less
};

void sep(sPrinter& p, int col)
{
    p.Imprime(kSep, 1, col);
}

void vacios(sPrinter& p, int n)
{
    for (int i = 0; i < n; ++i) p.Imprime(QString(), 0);
}

// The employee's statement that the card is his own, between two rules.
void declaracion(sPrinter& p)
{
    const QString guiones(144, QLatin1Char('-'));
    for (const QString& t : {guiones,
                             QStringLiteral("HAGO CONSTAR QUE LA PRESENTE TARJETA DE TIEMPO HA SIDO MARCADA PERSONALMENTE POR MI EN LAS "
                                            "HORAS DE ENTRADAS Y SALIDAS MOSTRADAS, Y CORRESPONDE "),
                             QStringLiteral("AL REGISTRO DE MI ASISTENCIA DURANTE EL PERIODO SEÑALADO."), guiones}) {
        p.Imprime(t, 0, 7);
        p.SaltoLinea();
    }
    vacios(p, 4);
}

// The column headers of a layout.
void encabezadoColumnas(sPrinter& p, int lay)
{
    // The second header line starts with the day and date; the punch layouts add the punches and
    // the working day's length after them.
    const auto comunes = [&p] {
        p.SaltoLinea();
        p.Imprime(QStringLiteral("DÍA:"), 4, 7);
        p.Imprime(QStringLiteral("F E C H A:"), 10, 12);
    };
    const auto jornada = [&p, &comunes] {
        comunes();
        p.Imprime(QStringLiteral("ENTRADA:"), 8, 24);
        p.Imprime(QStringLiteral("SALIDA:"), 8, 33);
        p.Imprime(QStringLiteral("JORN.     "), 10, 42);
    };
    // Each case first prints the upper words of its headers, then calls jornada or comunes, which
    // break the line, and then prints the lower words. Moving that call would put words on the
    // wrong header line.
    switch (lay) {
    case 1:
        p.Imprime(QStringLiteral("H O R A S  "), 0, 42);
        p.Imprime(QStringLiteral("HORAS"), 12, 55);
        vacios(p, 1);
        p.Imprime(QStringLiteral("DÍA "), 4, 79);
        p.Imprime(QStringLiteral("DESCANSOS"), 10, 88);
        p.Imprime(QStringLiteral("PRIMA"), 5, 100);
        vacios(p, 1);
        p.Imprime(QStringLiteral("COMIDA "), 12, 121);
        jornada();
        p.Imprime(QStringLiteral("EXTRAS"), 12, 55);
        p.Imprime(QStringLiteral("COMISIÓN"), 8, 69);
        p.Imprime(QStringLiteral("OFICIAL"), 7, 79);
        p.Imprime(QStringLiteral("TRABAJADOS"), 10, 88);
        p.Imprime(QStringLiteral("DOMINICAL"), 9, 100);
        p.Imprime(kEtiquetaCampo, 7, 113);
        p.Imprime(QStringLiteral("LOCACIÓN"), 8, 121);
        p.Imprime(QStringLiteral("ALIMENTOS"), 9, 134);
        p.Imprime(QStringLiteral("TRANSPORTES"), 11, 146);
        p.Imprime(QStringLiteral("JUSTIFICACIÓN"), 13, 158);
        break;
    case 2:
        p.Imprime(QStringLiteral("H O R A S  "), 0, 42);
        vacios(p, 2);
        p.Imprime(QString(4, QLatin1Char(' ')), 4, 79);
        p.Imprime(QStringLiteral("DESCANSOS"), 10, 88);
        p.Imprime(QStringLiteral("PRIMA"), 5, 100);
        vacios(p, 1);
        p.Imprime(QString(12, QLatin1Char(' ')), 0, 121);
        jornada();
        // Layout 2 has no overtime, commission or official-day columns, so blanks stand where
        // layout 1 prints those headers.
        p.Imprime(QString(12, QLatin1Char(' ')), 12, 55);
        p.Imprime(QString(8, QLatin1Char(' ')), 8, 63);
        p.Imprime(QString(7, QLatin1Char(' ')), 7, 79);
        p.Imprime(QStringLiteral("TRABAJADOS"), 10, 88);
        p.Imprime(QStringLiteral("DOMINICAL"), 9, 100);
        p.Imprime(QStringLiteral("RETARDO:"), 8, 114);
        break;
    case 3:
        p.Imprime(QStringLiteral("H O R A S  "), 0, 42);
        jornada();
        p.Imprime(QStringLiteral("RETARDO:"), 8, 53);
        break;
    default:
        p.Imprime(QStringLiteral("DURACIÓN DE"), 11, 41);
        comunes();
        p.Imprime(QString(7, QLatin1Char(' ')), 8, 24);
        p.Imprime(QString(7, QLatin1Char(' ')), 8, 33);
        p.Imprime(QStringLiteral("LA JORNADA"), 11, 35);
        break;
    }
    p.SaltoLinea(2);
}

// What a day without punches shows in place of them.
QString sinMarcas(const DiaPrenomina& d)
{
    // The first match wins: a day type comes before the rest mark, and rest before holiday, so an
    // absence on a rest day reads FALTA. Types not listed here, such as permissions, fall through
    // to the two marks and may end blank.
    if (d.TipoDia == kDiaIncidencia) return d.TextoIncidencia;
    if (d.TipoDia == kDiaVacacion) return QStringLiteral("VACACION");
    if (d.TipoDia == kDiaIncapacidad) return QStringLiteral("INCAPAC.");
    if (d.TipoDia == kDiaFalta) return QStringLiteral("FALTA");
    if (d.EsDescanso) return QStringLiteral("DESCANSO");
    if (d.EsFestivo) return QStringLiteral("FESTIVO");
    return QString();
}

// The entry and exit columns of a day (or what stands in for them). A missing punch of a day
// with the other one gives its note; true when the day's hours face the full-day test.
bool marcasDelDia(sPrinter& p, int lay, const DiaPrenomina& d, const QString& e1, const QString& s2, QString& nota)
{
    // The order of the branches matters. Days without punches go first, then days with an
    // incidence concept, which are never measured against their hours, and only then plain
    // punches. Each branch draws its own separators because the texts take different widths.
    if (e1.isEmpty() && s2.isEmpty()) {
        p.Imprime(sinMarcas(d), 8, 23);
        if (lay <= 3) {
            sep(p, 32);
            p.Imprime(QString(), 8, 33);
            sep(p, 41);
        } else {
            sep(p, 35);
        }
    } else if (d.ConceptoIncidencia == 7) {
        p.Imprime(e1, 5, 23);
        p.Imprime(d.TextoIncidencia, 3, 23, 1);
        sep(p, 26);
        p.Imprime(s2, 8, 23);
        sep(p, 35);
    } else if (d.ConceptoIncidencia == 8) {
        p.Imprime(e1, 8, 23);
        sep(p, 26);
        p.Imprime(s2, 5, 33);
        p.Imprime(d.TextoIncidencia, 2, 39);
        sep(p, 41);
    } else if (d.ConceptoIncidencia > 0) {
        if (lay == 1) {
            p.Imprime(d.TextoIncidencia, 3, 23);
            p.Imprime(e1, 5, 23);
            sep(p, 32);
            p.Imprime(s2, 5, 33);
        } else {
            p.Imprime(d.TextoIncidencia, 8, 23);
            sep(p, 32);
        }
        sep(p, 41);
    } else if (lay == 4) {
        p.Imprime(e1, 5, 23);
        p.Imprime(s2, 5, 30);
        sep(p, 35);
        return true;
    } else if (!e1.isEmpty() && !s2.isEmpty()) {
        p.Imprime(e1, 8, 23);
        sep(p, 31);
        p.Imprime(s2, 8, 33);
        sep(p, 41);
        return true;
    } else if (s2.isEmpty()) {
        p.Imprime(e1, 8, 23);
        sep(p, 32);
        p.Imprime(QStringLiteral("FALTA"), 8, 33);
        sep(p, 41);
        nota = QStringLiteral("OMISION SALIDA");
    } else {
        p.Imprime(QStringLiteral("FALTA"), 8, 23);
        sep(p, 32);
        p.Imprime(s2, 8, 33);
        sep(p, 41);
        nota = QStringLiteral("OMISION ENTRADA");
    }
    return false;
}

// Full-day test: a day short of its hours (an employee with a shift of his own: short beyond the
// major lateness, or late by it) is an incomplete day.
bool jornadaIncompleta(const Tarjeta& t, const DiaPrenomina& d, double reduccion)
{
    // Holidays with FestivoOpcion1, exempt employees, layout 4, days without scheduled hours and
    // rest days are never incomplete.
    if (d.FestivoOpcion1 || t.exento || t.lay == 4 || d.HorasJornada <= 0 || d.EsDescanso) return false;
    const double meta = d.HorasJornada - reduccion;
    if (!t.turnoPropio) return d.HorasCalculadas < meta;
    // The tolerance is one minute less than the major lateness: 16 gives 15 minutes, or 0.25
    // hours, so with an 8-hour goal 7.75 hours pass and 7.7 do not. Arriving 16 minutes late fails
    // whatever the hours. With RetardoMayor at 0 there is no tolerance, and any lateness fails.
    const double tolerancia = d.RetardoMayor > 0 ? (d.RetardoMayor - 1) / 60.0 : 0;
    return d.HorasTrabajadas + tolerancia < meta || (d.MinutosTarde >= d.RetardoMayor && d.MinutosTarde > 0);
}

// The hours of the day.
void horasDelDia(sPrinter& p, int lay, const DiaPrenomina& d, int dow, bool marca, double reduccion)
{
    if (lay <= 3) {
        p.ImprimeNumero(d.HorasJornada > 0 ? d.HorasJornada - reduccion : d.HorasJornada, 4, 1, false, false, 40);
        p.ImprimeNumero(marca ? 0 : d.HorasCalculadas, 5, 2, false, false, 47);
    } else if (!d.EsDescanso) {
        // Layout 4 prints a fixed length instead of the day's own hours: 7.5 on day 5 of the week
        // and 10 on the others, with nothing on rest days.
        p.ImprimeNumero(dow == 5 ? 7.5 : 10, 10, 2, false, false, 42);
    }
    sep(p, 52);
}

// The last absence kind of a punched day, as its note.
void notaDelUltimoTipo(const DiaPrenomina& d, QString& nota)
{
    // Replaces whatever note the day had, including an omission or an incomplete day. Other types
    // leave the note as it was.
    if (d.UltimoTipo == kDiaIncidencia) nota = d.TextoIncidencia;
    else if (d.UltimoTipo == kDiaVacacion) nota = QStringLiteral("VACACION");
    else if (d.UltimoTipo == kDiaIncapacidad) nota = QStringLiteral("INCAPAC.");
    else if (d.UltimoTipo == kDiaFalta) nota = QStringLiteral("FALTA");
}

// Layouts 1 and 2: overtime, commission, official holiday, rest day worked and Sunday columns.
void columnasDeMarcas(sPrinter& p, int lay, DiaPrenomina& d, bool marca, bool comision, bool domingo, Cuentas& c)
{
    if (lay == 1) {
        // A commission covered by an incidence counts as five hours of overtime.
        if ((d.TipoDia == kDiaIncidencia || d.UltimoTipo == kDiaIncidencia) && comision) d.HorasExtrasCalculadas = 5;
        p.Imprime(HorasF(redondeoDostrin(d.HorasExtrasCalculadas)), 12, 55);
        sep(p, 67);
        if (comision) {
            p.ImprimeNumero(1, 8, 0, false, false, 69);
            ++c.comisiones;
        }
        sep(p, 77);
        // The official-day and rest-day counts are raised here, beside the printed 1, while the
        // Sunday premium is only printed and is counted in cuentaDia. A commission without punches
        // counts for a rest day but not for an official day.
        if (marca && d.FestivoOpcion1) {
            p.ImprimeNumero(1, 4, 0, false, false, 79);
            ++c.oficiales;
        }
        sep(p, 87);
        if ((marca || comision) && d.EsDescanso) {
            p.ImprimeNumero(1, 5, 0, false, false, 88);
            ++c.descansosTrabajados;
        }
        sep(p, 98);
        if ((marca && domingo) || (comision && d.EsDomingo)) p.ImprimeNumero(1, 5, 0, false, false, 100);
        // Meal, field, transport and justification columns get their separators and no figures.
        for (int col : {111, 120, 133, 144, 157}) sep(p, col);
    } else if (lay == 2) {
        sep(p, 87);
        if (marca && d.EsDescanso) {
            p.ImprimeNumero(1, 5, 0, false, false, 88);
            ++c.descansosTrabajados;
        }
        sep(p, 98);
        if (marca && domingo) p.ImprimeNumero(1, 5, 0, false, false, 100);
        sep(p, 111);
    }
}

// The day in the card's counts.
void cuentaDia(Cuentas& c, int lay, const DiaPrenomina& d, const QString& e1, bool marca, bool comision)
{
    // An entry punch is what makes a day worked, so a day with only an exit is not counted here. A
    // rest day counts as rested only when it has no punch at all.
    if (!e1.isEmpty()) ++c.trabajados;
    if (!marca && d.EsDescanso) ++c.descansados;
    if (d.Incompleto && d.UltimoTipo != kDiaIncidencia && d.ClavePermisoEspecial != 4) ++c.omisiones;
    if (d.TipoDia == kDiaVacacion) ++c.vacaciones;
    if (d.TipoDia == kDiaAsistencia) ++c.completas;
    c.extras += redondeoDostrin(d.HorasExtrasCalculadas);
    // Layouts 1 and 2 need a punch on the Sunday, and layout 1 also accepts a commission. Layouts
    // 3 and 4 go by the attendance type or a commission, so there a Sunday can count without
    // punches.
    if (lay <= 2 ? (marca && d.EsDomingo) || (lay == 1 && comision && d.EsDomingo)
                 : (d.TipoDia == kDiaAsistencia && d.EsDomingo) || (comision && d.EsDomingo))
        ++c.primas;
    if (d.FaltaMarcada) ++c.faltas;
}

// Line end: the lateness (layouts 2 and 3), the note, and the rule under the line.
void finDeLinea(sPrinter& p, int lay, int minutos, const QString& nota, bool esUltimo)
{
    if (lay == 1) {
        p.Imprime(QString(7, QLatin1Char(' ')), 12, 159);
        p.Estilo(9);
        if (!nota.isEmpty()) p.Imprime(QStringLiteral("* ") + nota, 0, 172);
    } else {
        const QString cinco(5, QLatin1Char(' '));
        // Up to 30 minutes print with RL and from 31 on with RG. The longer lateness is left blank
        // when the note already speaks of the JORNADA, while the shorter one is printed either
        // way.
        if (lay == 4 || minutos == 0) p.Imprime(cinco, 15, 34);
        else if (minutos <= 30) p.Imprime(QString::number(minutos) + QStringLiteral(" min. RL "), 15, 33, 1);
        else if (nota.contains(QLatin1String("JORNADA"))) p.Imprime(cinco, 15, 34);
        else p.Imprime(QString::number(minutos) + QStringLiteral(" min. RG "), 15, 33, 1);
        p.Estilo(9);
        if (!nota.isEmpty()) p.Imprime(QStringLiteral("* ") + nota, 0, 52);
    }
    p.SaltoLinea();
    // Layouts 1 and 2 put a line of bare separators between days, so none follows the last day.
    // Layout 4 puts one after every day, the last included, and layout 3 puts none.
    if (lay == 1 && !esUltimo) {
        for (int col : {23, 32, 41, 52, 67, 77, 87, 98, 111, 120, 133, 144, 157}) sep(p, col);
        p.SaltoLinea();
    } else if (lay == 2 && !esUltimo) {
        for (int col : {23, 32, 41, 52, 87, 98, 111}) sep(p, col);
        p.SaltoLinea();
    } else if (lay == 4) {
        for (int col : {23, 35, 52}) sep(p, col);
        p.SaltoLinea();
    }
}

// One line per day: its punches, hours and marks; the day goes into the counts.
void lineaDelDia(sPrinter& p, const Tarjeta& t, DiaPrenomina& d, bool esUltimo, Cuentas& c)
{
    const int dow = RutinasAsistencia::DiaSemana(d.Fecha);
    // The grouper's shorter schedule does not apply on day 5 of the week, which keeps its full
    // hours.
    const double reduccion = dow == 5 ? 0 : t.reduccionBase;
    const QString e1 = d.Entrada1Texto.trimmed(), s2 = d.Salida2Texto.trimmed();
    const bool marca = !e1.isEmpty() || !s2.isEmpty();
    // Incidence number 4 is what the card treats as a commission, whatever the day's type.
    const bool comision = d.IncidenciaNumero == 4;
    QString nota;
    p.Estilo(8);
    p.Imprime(RutinasAsistencia::dia2Str(dow).left(3).toUpper(), 4, 7);
    p.Imprime(d.Fecha.toString(QStringLiteral("dd/MM/yyyy")), 10, 12);
    sep(p, 23);
    // marcasDelDia has to run first: it prints the punches, may set the omission note, and says
    // whether the hours are to be tested. The test runs only after a true result, which never
    // comes with an omission note, so neither note overwrites the other.
    if (marcasDelDia(p, t.lay, d, e1, s2, nota) && jornadaIncompleta(t, d, reduccion)) nota = QStringLiteral("JORNADA INCOMPLETA");
    horasDelDia(p, t.lay, d, dow, marca, reduccion);
    if (marca) notaDelUltimoTipo(d, nota);
    columnasDeMarcas(p, t.lay, d, marca, comision, dow == 7, c);
    cuentaDia(c, t.lay, d, e1, marca, comision);
    // Lateness on a rest day is passed as 0 and therefore not printed.
    finDeLinea(p, t.lay, d.EsDescanso ? 0 : d.MinutosTarde, nota, esUltimo);
}

// One cell of the summary: a label and its count.
struct Celda {
    QString etiqueta;
    int ancho, columna;
    double valor; // below 0: no count
    bool horas = false;
};

// The summary's lines of a layout.
std::vector<std::vector<Celda>> lineasResumen(int lay, const Cuentas& c)
{
    switch (lay) {
    case 1:
        return {{{QStringLiteral("DÍAS TRABAJADOS: "), 17, 7, double(c.trabajados)},
                 {QStringLiteral("VACACIONES: "), 12, 37, double(c.vacaciones)},
                 {QStringLiteral("DÍA OFICIAL TRABAJADO: "), 24, 71, double(c.oficiales)},
                 {QStringLiteral("PRIMAS DOMINICALES: "), 24, 104, double(c.primas)},
                 {QStringLiteral("COMIDA LOCACION: "), 17, 134, -1}},
                {{QStringLiteral("DÍAS DESCANSADOS: "), 17, 7, double(c.descansados)},
                 {QStringLiteral("ASISTENCIAS COMPLETAS: "), 23, 37, double(c.completas)},
                 {QStringLiteral("DÍA OFICIAL NO TRABAJADO:"), 25, 71, 0},
                 {kEtiquetaCampo + QStringLiteral(": "), 24, 104, -1},
                 {QStringLiteral("COMISIONES: "), 17, 134, double(c.comisiones)}},
                {{QStringLiteral("OMISIONES ACUMULADAS:"), 21, 7, double(c.omisiones)},
                 {QStringLiteral("DESCANSOS TRABAJADOS: "), 23, 37, double(c.descansosTrabajados)},
                 {QStringLiteral("HORAS EXTRAS DOBLES: "), 24, 71, c.extras, true},
                 {QStringLiteral("ALIMENTOS: "), 24, 104, -1},
                 {QStringLiteral("FALTAS: "), 17, 134, double(c.faltas)}}};
    case 2:
        return {{{QStringLiteral("DÍAS TRABAJADOS: "), 17, 7, double(c.trabajados)},
                 {QStringLiteral("OMISIONES ACUMULADAS: "), 22, 37, double(c.omisiones)},
                 {QStringLiteral("ASISTENCIAS COMPLETAS: "), 24, 71, double(c.completas)},
                 {QStringLiteral("PRIMAS DOMINICALES: "), 24, 106, double(c.primas)}},
                {{QStringLiteral("DÍAS DESCANSADOS: "), 17, 7, double(c.descansados)},
                 {QStringLiteral("VACACIONES: "), 22, 37, double(c.vacaciones)},
                 {QStringLiteral("DESCANSOS TRABAJADOS: "), 24, 71, double(c.descansosTrabajados)},
                 {QStringLiteral("FALTAS: "), 24, 106, double(c.faltas)}}};
    case 3:
        return {{{QStringLiteral("DÍAS TRABAJADOS: "), 17, 7, double(c.trabajados)},
                 {QStringLiteral("OMISIONES ACUMULADAS: "), 22, 37, double(c.omisiones)},
                 {QStringLiteral("ASISTENCIAS COMPLETAS: "), 24, 71, double(c.completas)}},
                {{QStringLiteral("DÍAS DESCANSADOS: "), 17, 7, double(c.descansados)},
                 {QStringLiteral("VACACIONES: "), 22, 37, double(c.vacaciones)},
                 {QStringLiteral("FALTAS: "), 24, 71, double(c.faltas)}}};
    default:
        return {{{QStringLiteral("DÍAS DESCANSADOS: "), 17, 7, double(c.descansados)},
                 {QStringLiteral("VACACIONES: "), 22, 37, double(c.vacaciones)}}};
    }
}

void resumen(sPrinter& p, int lay, const Cuentas& c)
{
    p.Estilo(9);
    p.SaltoLinea();
    p.Estilo(11);
    p.Imprime(QStringLiteral("RESÚMEN DE ASISTENCIAS"), 70, 55, 2);
    p.Estilo(12);
    p.SaltoLinea(2);
    const std::vector<std::vector<Celda>> lineas = lineasResumen(lay, c);
    for (size_t l = 0; l < lineas.size(); ++l) {
        if (l > 0) p.SaltoLinea();
        for (const Celda& k : lineas[l]) {
            p.Imprime(k.etiqueta, k.ancho, k.columna);
            // HorasF returns an empty text for 0, so a card without overtime leaves this cell
            // blank, while the other counts print their 0.
            if (k.horas) p.Imprime(HorasF(k.valor), 0);
            else if (k.valor >= 0) p.ImprimeNumero(k.valor, 5, 2);
        }
    }
    p.SaltoLinea(5);
}

void firmas(sPrinter& p, int tipo)
{
    // Goes by card type: type 1 has four signatures, the rest only the employee and the immediate
    // superior.
    if (tipo == 1) {
        p.Imprime(QStringLiteral("_____________________________          ___________________________________________          "
                                 "_____________________________          __________________________________________________"),
                  0, 7);
        p.SaltoLinea();
        p.Imprime(QStringLiteral(" NOMBRE Y FIRMA DEL EMPLEADO            ELABORA: NOMBRE Y FIRMA DEL JEFE INMEDIATO               "
                                 "VoBo. DIRECTOR DE ÁREA             AUTORIZO: NOMBRE Y FIRMA SUBDIR. GRAL. TÉC. Y OP."),
                  0, 7);
    } else {
        p.Imprime(QStringLiteral("    _____________________________                          ___________________________________         "),
                  0, 7);
        p.SaltoLinea();
        p.Imprime(QStringLiteral("     NOMBRE Y FIRMA DEL EMPLEADO                           NOMBRE Y FIRMA DEL JEFE INMEDIATO           "),
                  0, 7);
    }
}

} // namespace tarjetas

using tarjetas::kSep;

// A card type outside 1 to 5 becomes 1, so the rest of the class can rely on the range. The period
// is looked up once for all cards.
TarjetasPrenomina::TarjetasPrenomina(sPrinter& impresora, const OpcionesPrenomina& opciones)
    : m_p(impresora), m_tipo(opciones.tipoTarjeta >= 1 && opciones.tipoTarjeta <= 5 ? opciones.tipoTarjeta : 1),
      m_exentoFijo(opciones.noValidarJornadaIncompleta)
{
    tCatPeriodos periodos;
    const int t = opciones.tipoNomina;
    // The range test comes first so that NOMINA_IPNO is not asked about a payroll type beyond
    // kTiposNomina. If the type is out of range or the period isn't found, m_periodo keeps its
    // initial values.
    if (t >= 1 && t <= tUsuarios::kTiposNomina && periodos.Buscar(t, Usuario().NOMINA_IPNO(t)))
        m_periodo = {periodos.ipmes(), periodos.IPFECI(), periodos.IPNOM()};
}

TarjetasPrenomina::~TarjetasPrenomina() = default;

int TarjetasPrenomina::layout(int tipo)
{
    // Type 5 shares the columns of type 3, types 1 to 4 use their own number, and anything else
    // gets layout 1.
    return tipo == 5 ? 3 : (tipo >= 1 && tipo <= 4 ? tipo : 1);
}

int TarjetasPrenomina::turnoMasFrecuente(const std::vector<DiaPrenomina>& dias)
{
    std::map<int, int> cuenta;
    for (const DiaPrenomina& d : dias)
        if (d.Turno > 0) ++cuenta[d.Turno];
    int turno = 0, maximo = 0;
    // The map runs from the lowest shift number and only a larger count replaces the current one,
    // so a tie goes to the lower shift: 3, 3, 2, 2, 1 gives 2. Days with shift 0 were left out,
    // and a card with no others returns 0.
    for (const auto& [t, n] : cuenta)
        if (n > maximo) turno = t, maximo = n;
    return turno;
}

QString TarjetasPrenomina::archivoLogo()
{
    return kv::dataFile(QStringLiteral("logodostrin.jpg"));
}

bool TarjetasPrenomina::cancelado()
{
    return m_p.Cancelado();
}

void TarjetasPrenomina::preparaDocumento()
{
    // Marks the document as open so that empleado and fin start it only once. The page setup goes
    // by card type: 1, 2 and 4 share one, and 3 and 5 the other.
    m_abierto = true;
    m_p.IniciaReporte();
    m_p.AjusteDocumento(3);
    if (m_tipo == 1 || m_tipo == 2 || m_tipo == 4) m_p.ConfiguraPagina(-1, -1, 2);
    else m_p.ConfiguraPagina(-1, -1, -1, 1);
    m_p.AgregaEncabezado(tarjetas::kRegla);
}

void TarjetasPrenomina::empleado(const EmpleadoCorrida& e)
{
    // An employee without a day list gets no card and does not open the document.
    if (!e.dias) return;
    if (!m_abierto) preparaDocumento();
    // Cards are separated by page breaks, so the last one ends without one.
    if (m_tarjetas > 0) m_p.NuevaPagina();
    // The card works on a copy because printing a commission day changes its overtime.
    std::vector<DiaPrenomina> dias = *e.dias;
    ImprimeTarjeta(dias, e.ntrab);
}

void TarjetasPrenomina::fin(const AvisosPrenomina&, const TotalesConcepto&, bool)
{
    // A run without cards still opens the document, so TerminaReporte always has a started report
    // to end.
    if (!m_abierto) preparaDocumento();
    m_p.TerminaReporte();
}

void TarjetasPrenomina::ImprimeTarjeta(std::vector<DiaPrenomina>& dias, long empleado)
{
    using namespace tarjetas;
    sPrinter& p = m_p;
    // Counted before anything is printed; empleado reads it to decide whether the next card needs
    // a page break.
    ++m_tarjetas;
    if (QFileInfo::exists(archivoLogo())) p.ImprimeImagen(archivoLogo(), 1.5, 0.3, 2.5, 2.5);
    const int turnoFrecuente = turnoMasFrecuente(dias);

    tbEmpleados emp;
    emp.Buscar(empleado);
    Tarjeta t;
    t.lay = layout(m_tipo);
    t.turnoPropio = emp.value(QStringLiteral("NTURNOEMPLEADO")).toInt() != 0;
    // The option to skip the full-day check exempts only employees with a shift of their own; the
    // others are tested all the same.
    t.exento = m_exentoFijo && t.turnoPropio;
    // NGRUPOS beginning with S, in either case, takes one hour off the scheduled day, so 8 hours
    // become 7.
    t.reduccionBase = emp.value(QStringLiteral("NGRUPOS")).toString().startsWith(QLatin1Char('S'), Qt::CaseInsensitive) ? 1 : 0;

    membrete();
    datosEmpleado(emp, empleado, turnoFrecuente);
    declaracion(p);
    encabezadoColumnas(p, t.lay);
    Cuentas c;
    // The last day is flagged so that its line isn't followed by separators; c collects the totals
    // as the lines are printed.
    for (size_t i = 0; i < dias.size(); ++i) lineaDelDia(p, t, dias[i], i + 1 == dias.size(), c);
    resumen(p, t.lay, c);
    firmas(p, m_tipo);
}

// Letterhead and title.
void TarjetasPrenomina::membrete()
{
    using tarjetas::vacios;
    sPrinter& p = m_p;
    p.SaltoLinea(2);
    for (const QString& t : {Insta::CIANOM, QStringLiteral("SUBDIRECCIÓN GENERAL DE ADMINISTRACIÓN Y FINANZAS"),
                             QStringLiteral("DIRECCIÓN DE ADMINISTRACIÓN"), QStringLiteral("GERENCIA DE ADMINISTRACIÓN DE PERSONAL")}) {
        vacios(p, 3);
        p.Imprime(t, 70, 30, 2);
        p.SaltoLinea();
    }
    vacios(p, 1);
    p.SaltoLinea();
    vacios(p, 3);
    p.Estilo(11);
    p.Imprime(tarjetas::titulo(m_tipo), 70, 30, 2);
    // Style 11 is for the title alone; the blocks that follow are printed in style 12 until the
    // day lines set their own.
    p.Estilo(12);
    p.SaltoLinea(6);
}

// The schedule of the card's most frequent shift on Mondays ("DE 08:00 A 17:00"); empty when it
// has none.
QString TarjetasPrenomina::horarioDelTurno(int turno)
{
    if (turno <= 0) return QString();
    bool e1 = false, s1 = false;
    // datosEmpleado creates m_horario before calling this, and any other caller would have to make
    // sure of the same. The two calls ask for entry and exit of day 1, and each sets its flag.
    const int entrada = m_horario->ObtenerHorario(1, turno, 1, e1);
    const int salida = m_horario->ObtenerHorario(1, turno, 2, s1);
    // Empty only when both times are missing; with one of them found, both are printed.
    if (!e1 && !s1) return QString();
    return QStringLiteral("DE ") + tarjetas::hhmm(entrada) + QStringLiteral(" A ") + tarjetas::hhmm(salida);
}

// Employee block: name, number, area, post, payroll type and schedule beside the period.
void TarjetasPrenomina::datosEmpleado(tbEmpleados& emp, long empleado, int turnoFrecuente)
{
    using tarjetas::vacios;
    sPrinter& p = m_p;
    // Cost centres and schedules are loaded with the first card and kept for the following ones,
    // so a long run reads them once. Both are created together, which is why testing one is
    // enough.
    if (!m_ccostos) {
        m_ccostos = std::make_unique<tCacheCCostos>();
        m_ccostos->Leer();
        m_horario = std::make_unique<cHorario>();
        m_horario->Inicializa();
    }
    QString area;
    if (m_ccostos->Buscar(emp.NCCTO, emp.NDEP)) area = m_ccostos->m_ICDNOM;
    p.Imprime(QStringLiteral("EMPLEADO: "), 0, 7);
    p.Imprime(emp.nnom.replace(QLatin1Char('/'), QLatin1Char(' ')), 50, 7);
    vacios(p, 2);
    p.Imprime(QStringLiteral("MES: "), 0, 72);
    p.Imprime(QString::number(m_periodo.mes), 0);
    p.SaltoLinea();
    p.Imprime(QStringLiteral("NÚMERO DE NÓMINA: "), 0, 7);
    p.Imprime(RutinasAsistencia::PadCero(qlonglong(empleado), 7), 0);
    vacios(p, 2);
    p.Imprime(QStringLiteral("AÑO: "), 0, 72);
    // Without a period from the constructor the start date is invalid and the year stays blank.
    p.Imprime(m_periodo.inicio.isValid() ? QString::number(m_periodo.inicio.year()) : QString(), 0);
    p.SaltoLinea();
    p.Imprime(m_tipo == 1 ? QStringLiteral("ÁREA DE ADSCRIPCIÓN: ") : QStringLiteral("ÁREA: "), 0, 7);
    p.Imprime(area, 0);
    vacios(p, 1);
    p.Imprime(QStringLiteral("PERÍODO: "), 0, 72);
    p.Imprime(m_periodo.nombre, 0);
    p.SaltoLinea();
    p.Imprime(QStringLiteral("PUESTO: "), 0, 7);
    p.Imprime(emp.value(QStringLiteral("NPUESTO_DESC")).toString(), 0);
    p.SaltoLinea();
    p.Imprime(QStringLiteral("TIPO DE NÓMINA: "), 0, 7);
    const QString nomi = QString::number(emp.NNOMI);
    // Goes by the first digit of the payroll number, not its value: 1 and 1005 both read Semanal,
    // 2 and 2010 Quincenal, and other first digits leave the text empty.
    p.Imprime(nomi.startsWith(QLatin1Char('1'))   ? QStringLiteral("Semanal")
              : nomi.startsWith(QLatin1Char('2')) ? QStringLiteral("Quincenal")
                                                  : QString(),
              0);
    vacios(p, 2);
    p.Imprime(QStringLiteral("DÍAS DE DESCANSO: "), 0, 72);
    p.Imprime(QStringLiteral("SABADO Y DOMINGO"), 0);
    p.SaltoLinea();
    p.Imprime(QStringLiteral("HORARIO: ") + horarioDelTurno(turnoFrecuente), 0, 7);
    p.SaltoLinea();
    if (m_tipo == 1) {
        p.Imprime(QStringLiteral("JORNADAS A CUBRIR: ") +
                      QStringLiteral(" DIURNA: 8 HORAS         MIXTA: 7 HORAS Y 30 MINUTOS     NOCTURNA: 7 HORAS"),
                  0, 7);
        p.SaltoLinea();
    }
}

} // namespace kv::payroll
