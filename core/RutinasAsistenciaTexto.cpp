// Date, number and text formats.
#include "core/RutinasAsistencia.h"

#include "controls/NewModule.h"
#include "core/DiasSemana.h"
#include "core/Insta.h"
#include "core/MsgBox.h"
#include "core/Sql.h"
#include "core/tConfigEmpresa.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>
#include <array>
#include <cmath>

namespace RutinasAsistencia {

namespace {
// Turns dates, times, numbers and catalogue codes into the text shown or printed, and reads some
// of it back. Date2Str is the centre of the date part: it picks a format by style number and leans
// on Mes2Str, DiaSemana and two hand-built fast paths. Str2Date6 parses six digits and EsFecha6
// checks them by formatting the result again, while CalculaAntiguedad combines YearsDiff and
// MesesDiasDiff. Code lists go through fromList, counted from 1. The account functions depend on
// the company's CCDP_FMTO, and the short tipoTurno2Str on Insta::swEmpresa; the rest work mainly
// from their arguments.
const char* const kMeses[] = {"Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio", "Julio",
                              "Agosto", "Septiembre", "Octubre", "Noviembre", "Diciembre"};

// Codes count from 1 and anything outside 1..count gives an empty string. The count is passed by
// hand, so it must change together with the list or the read runs past its end.
QString fromList(const char* const* list, int count, int code)
{
    return code >= 1 && code <= count ? QString::fromUtf8(list[code - 1]) : QString();
}

// A value's text as the program prints it (numbers without trailing zeros).
QString valueText(const QVariant& v)
{
    if (v.isNull() || !v.isValid()) return QString();
    switch (v.typeId()) {
    case QMetaType::Double:
    // Fifteen significant digits hide binary noise, so 0.1 + 0.2 prints as 0.3; from 1e15 up the
    // text turns to exponent form.
    case QMetaType::Float: return QString::number(v.toDouble(), 'g', 15);
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("Verdadero") : QStringLiteral("Falso");
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    default: return v.toString();
    }
}

// "Lu 05-Ene-26", as style 14 writes it: every day line of the hours listings prints one, so it is
// put together from its numbers rather than through the locale's date formats.
QString fechaDiaCorta(const QDate& d)
{
    // Both tables are built on the first call and then reused. Position 0 has to be Monday,
    // because the lookup below uses dayOfWeek() - 1.
    static const auto dias = [] {
        std::array<QString, 7> a;
        for (int i = 0; i < 7; ++i) a[size_t(i)] = kv::diasSemana()[i].left(2);
        return a;
    }();
    static const auto meses = [] {
        std::array<QString, 12> a;
        for (int i = 0; i < 12; ++i) a[size_t(i)] = QString::fromUtf8(kMeses[i]).left(3);
        return a;
    }();
    int y = 0, m = 0, dd = 0;
    d.getDate(&y, &m, &dd);
    const int yy = y % 100;
    QString s;
    s.reserve(12);
    // An invalid date has weekday 0 and would index before the table, so the caller must check
    // validity first, as Date2Str does.
    s += dias[size_t(d.dayOfWeek() - 1)];
    s += QLatin1Char(' ');
    s += QLatin1Char(char('0' + dd / 10));
    s += QLatin1Char(char('0' + dd % 10));
    s += QLatin1Char('-');
    s += meses[size_t(m - 1)];
    s += QLatin1Char('-');
    s += QLatin1Char(char('0' + yy / 10));
    s += QLatin1Char(char('0' + yy % 10));
    return s;
}

// "05/01/2026", as style 0 writes it for a year of four digits: every warning of the pre-payroll
// carries one.
QString fechaNumerica(const QDate& d)
{
    // Needs a year of at most four digits: for 10000 the first year character would be '0' + 10,
    // which is a colon.
    int y = 0, m = 0, dd = 0;
    d.getDate(&y, &m, &dd);
    const char16_t t[] = {char16_t(u'0' + dd / 10), char16_t(u'0' + dd % 10),    u'/',
                          char16_t(u'0' + m / 10),  char16_t(u'0' + m % 10),     u'/',
                          char16_t(u'0' + y / 1000), char16_t(u'0' + y / 100 % 10), char16_t(u'0' + y / 10 % 10),
                          char16_t(u'0' + y % 10)};
    // The length is given because the array has no terminator.
    return QString(reinterpret_cast<const QChar*>(t), 10);
}

} // namespace

int DiaSemana(const QDate& d)
{
    // Monday is 1 and Sunday 7; 0 stands for an invalid date.
    return d.isValid() ? d.dayOfWeek() : 0;
}

QString dia2Str(int weekday)
{
    return kv::diaSemana(weekday);
}

QString Mes2Str(int month, int style)
{
    const QString name = fromList(kMeses, 12, month);
    switch (style) {
    case 1: return name.left(3);
    case 2: return name;
    case 3: return name.toUpper();
    // Other styles give a fixed column of ten characters: "Mayo" gains six blanks, "Septiembre"
    // fits exactly, and a month out of range becomes ten blanks.
    default: return name.leftJustified(10, QLatin1Char(' '), true);
    }
}

QString Date2Str(const QDate& d, int style)
{
    // The zero date prints as nothing, except in style 7, whose six blanks keep the width of a
    // ddMMyy field.
    if (Sql::isZeroDate(d)) return style == 7 ? QString(6, QLatin1Char(' ')) : QString();
    switch (style) {
    case 0:
    case 9:
        // The fast path holds for four-digit years only; other dates take Qt's slower formatter.
        if (d.isValid() && d.year() >= 1000 && d.year() <= 9999) return fechaNumerica(d);
        return d.toString(QStringLiteral("dd/MM/yyyy"));
    case 1: return d.toString(QStringLiteral("dd"));
    case 2: return d.toString(QStringLiteral("MM"));
    case 3: return Mes2Str(d.month(), 1).toUpper();
    case 4: return Mes2Str(d.month(), 2);
    case 5: return d.toString(QStringLiteral("yy"));
    case 6: return QString::number(d.year());
    case 7: return d.toString(QStringLiteral("ddMMyy"));
    case 8: return d.toString(QStringLiteral("dd/MM/yy"));
    case 10:
    case 11:
        return QString::number(d.day()) + QStringLiteral(" de ") + Mes2Str(d.month(), 2) + QStringLiteral(" del ")
               + QString::number(d.year());
    case 12: return d.toString(QStringLiteral("dd")) + QLatin1Char('-') + Mes2Str(d.month(), 1) + QLatin1Char('-') + d.toString(QStringLiteral("yy"));
    // The weekday as the older texts wrote it, without accents: "Miercoles", "Sabado".
    case 13:
        return dia2Str(DiaSemana(d)).replace(QStringLiteral("Sábado"), QStringLiteral("Sabado"))
            .replace(QStringLiteral("Miércoles"), QStringLiteral("Miercoles"));
    case 14:
        if (d.isValid() && d.year() >= 1 && d.year() <= 9999) return fechaDiaCorta(d);
        return dia2Str(DiaSemana(d)).left(2) + QLatin1Char(' ') + d.toString(QStringLiteral("dd")) + QLatin1Char('-')
               + Mes2Str(d.month(), 1) + QLatin1Char('-') + d.toString(QStringLiteral("yy"));
    case 15: return d.toString(QStringLiteral("yyyy/MM/dd"));
    case 16: return d.toString(QStringLiteral("dd/MM"));
    case 17: return d.toString(QStringLiteral("dd/")) + Mes2Str(d.month(), 2) + d.toString(QStringLiteral("/yyyy"));
    default:
        // An unknown style is shown to the user and yields an empty string, so a new style needs
        // its own case here.
        kv::MsgBox(QStringLiteral("FECHA NO IMPLEMENTADA %1.").arg(style), kv::vbExclamation);
        return QString();
    }
}

QString Hora2Str(const QTime& t)
{
    // the locale's own day periods; its no-break space prints as a plain one on any printer
    return QLocale(QLocale::Spanish, QLocale::Mexico).toString(t, QStringLiteral("hh:mm:ss ap")).replace(QChar(0x00A0), QLatin1Char(' '));
}

int DiaUltimo(const QDate& d)
{
    return d.isValid() ? d.daysInMonth() : 0;
}

QTime Int2Time(long n, int flag)
{
    // A positive flag means one extra digit at the end, which is dropped: 8305 becomes 830.
    if (flag > 0) n /= 10;
    // Hours and minutes are packed as HHMM: 830 gives 8 * 60 + 30 = 510 minutes.
    const long minutes = (n / 100) * 60 + n % 100;
    // The double remainder brings any value into one day: 2400 wraps to 00:00, and -30 becomes
    // 1410 minutes, 23:30.
    return QTime(0, 0).addSecs(int(((minutes % 1440) + 1440) % 1440) * 60);
}

double getHorasXDia(qint16 entrada, qint16 salidaComida, qint16 regresoComida, qint16 salida, qint16 minutosComida)
{
    // Minutes of the day; 2400 is the end of the day, 0 is "no punch".
    auto mins = [](qint16 hhmm) { return (hhmm / 100) * 60 + hhmm % 100; };
    // Worked case: in at 2200, out at 600, meal from 100 to 130. These become 1320, 360, 60 and 90
    // minutes; the exit moves to 1800, the span is 480, less 30 of meal is 450, so 7.5 hours.
    const int ent = mins(entrada), sal0 = mins(salida), sc = mins(salidaComida), rc0 = mins(regresoComida);
    const bool hayEnt = entrada != 0, haySal = salida != 0;
    double minutos = 0;
    if (salidaComida != 0 || regresoComida != 0) {
        if (hayEnt || haySal) {
            // An exit earlier than the entry belongs to the next day, hence the added 1440
            // minutes.
            const int sal = sal0 < ent ? sal0 + 1440 : sal0;
            minutos = sal - ent;
        }
        if (minutos == 0) return 0; // no span: no meal to take from it
        if (salidaComida != 0 && regresoComida != 0) {
            // A meal may cross midnight too: 2330 to 15 is 1410 to 1455, 45 minutes.
            const int rc = rc0 < sc ? rc0 + 1440 : rc0;
            int comida = rc - sc;
            // A meal of more than 180 minutes counts as none, but a positive minutosComida
            // replaces the measured time in either case, so this order matters.
            if (comida > 180) comida = 0;
            if (minutosComida > 0) comida = minutosComida;
            minutos -= comida;
        }
    } else if (hayEnt || haySal) {
        // Without meal punches, equal times count as a full day: 800 to 800 gives 24 hours.
        const int sal = sal0 <= ent ? sal0 + 1440 : sal0;
        minutos = sal - ent;
    }
    return minutos / 60.0;
}

QDate Str2Date6(const QString& text)
{
    // Any length other than six gives the zero date, which EsFecha6 then rejects.
    if (text.size() != 6) return Sql::zeroDate();
    // Each pair reads as its leading digits (blanks and letters as 0); a day or month out of
    // range rolls into the next or previous month or year, so six blanks give 30 November 1999.
    const auto par = [&text](int i) {
        int n = 0;
        const QString p = text.mid(i, 2).trimmed();
        for (QChar c : p) {
            if (!c.isDigit()) break;
            n = n * 10 + c.digitValue();
        }
        return n;
    };
    const int d = par(0), m = par(2), y = par(4);
    // Years 00 to 29 fall in 2000 and 30 to 99 in 1900. Starting from 1 January lets the parts
    // roll over: "310226" is 1 February 2026 plus 30 days, 3 March 2026.
    return QDate(y < 30 ? 2000 + y : 1900 + y, 1, 1).addMonths(m - 1).addDays(d - 1);
}

bool EsFecha6(const QString& text)
{
    const QDate d = Str2Date6(text);
    // Formatting back exposes rolled-over dates: "310226" returns as "030326", differs from the
    // input and is refused.
    return d.isValid() && !Sql::isZeroDate(d) && d.toString(QStringLiteral("ddMMyy")) == text;
}

int YearsDiff(const QDate& start, const QDate& end)
{
    // Within one year the answer is 0 even when end comes before start; the step below would
    // otherwise make it -1.
    if (start.year() == end.year()) return 0;
    int years = end.year() - start.year();
    // The year counts only once its anniversary is reached: 15 June 2020 to 14 June 2026 is 5.
    if (end.month() < start.month() || (end.month() == start.month() && end.day() < start.day())) --years;
    return years;
}

int MesesDiasDiff(const QDate& from, const QDate& to, int& days)
{
    const int m1 = from.month(), d1 = from.day(), m2 = to.month(), d2 = to.day();
    if (m1 == m2) {
        days = d1 > d2 ? d2 : d2 - d1;
        return 0;
    }
    // Years are not looked at, so the dates must lie less than a year apart: November to February
    // is 12 - 11 + 2 = 3.
    int months = m2 > m1 ? m2 - m1 : 12 - m1 + m2;
    if (d1 > d2) {
        --months;
        days = d2;
    } else {
        days = d2 - d1;
    }
    return months;
}

void CalculaAntiguedad(const QDate& start, const QDate& reference, long& years, long& days, int& months)
{
    // With no start date the three outputs stay as they were, so the caller must give them initial
    // values.
    if (Sql::isZeroDate(start)) return;
    const QDate ref = Sql::isZeroDate(reference) ? QDate::currentDate() : reference;
    const bool antesDelAniversario =
        ref.month() < start.month() || (ref.month() == start.month() && ref.day() < start.day());
    // Year of the latest anniversary on or before ref, from which the remaining months and days
    // are counted.
    const int anio = ref.year() - (antesDelAniversario ? 1 : 0);
    years = YearsDiff(start, ref);
    // 29 February rolls over to 1 March in a common year.
    QDate ultimo = QDate(anio, start.month(), 1).addDays(start.day() - 1);
    // A reference earlier than the start would place the anniversary before the start itself.
    if (ultimo < start) ultimo = start;
    // On entry months is also a switch: 99 asks for plain days since the anniversary, both ends
    // included, so 10 to 15 March gives 6. Any other value is overwritten with the months elapsed.
    if (months == 99) {
        days = ultimo.daysTo(ref) + 1;
        months = 0;
    } else {
        int d = 0;
        months = MesesDiasDiff(ultimo, ref, d);
        days = d;
    }
}

double FNredo0(double x)
{
    const double sgn = x > 0 ? 1.0 : (x < 0 ? -1.0 : 0.0);
    // Rounds halves away from zero, with a little extra so values just under a half go up too:
    // 2.4998 gives 3, 2.4996 gives 2, and -2.5 gives -3.
    return std::trunc(x + 0.5003 * sgn);
}

double FNredo2(double x)
{
    const double sgn = x > 0 ? 1.0 : (x < 0 ? -1.0 : 0.0);
    // The excess over 0.005 makes up for binary fractions: 1.005 is stored slightly low, yet
    // becomes 1.01.
    return std::trunc((x + 0.005003 * sgn) * 100.0) / 100.0;
}

double FNredo1(double x)
{
    const double sgn = x > 0 ? 1.0 : (x < 0 ? -1.0 : 0.0);
    return std::trunc((x + 0.005003 * sgn) * 10.0) / 10.0;
}

QString FMTNUM(double value, int decimals, bool groupDigits, int zeroMode)
{
    // Only an exact zero is blanked; 0.001 with two decimals still prints "0.00".
    if (value == 0 && zeroMode == 0) return QString();
    QString s = QString::number(std::fabs(value), 'f', qMax(0, decimals));
    if (groupDigits) {
        const int point = s.indexOf(QLatin1Char('.'));
        // Commas go in from right to left, so earlier positions stay valid: 1234567.50 gets one at
        // 4, then at 1, giving 1,234,567.50. The sign is left out until the end so it cannot shift
        // the groups.
        for (int i = (point < 0 ? s.size() : point) - 3; i > 0; i -= 3) s.insert(i, QLatin1Char(','));
    }
    // "-0.00" is printed as "0.00".
    const bool negative = value < 0 && s.contains(QRegularExpression(QStringLiteral("[1-9]")));
    return negative ? QLatin1Char('-') + s : s;
}

QString PadL(const QVariant& value, int width)
{
    // Pads on the right and, when too long, keeps the beginning; PadR and PadCero keep the end
    // instead.
    return valueText(value).leftJustified(qMax(0, width), QLatin1Char(' '), true);
}

QString PadR(const QVariant& value, int width)
{
    const QString s = QString(qMax(0, width), QLatin1Char(' ')) + valueText(value);
    return s.right(qMax(0, width));
}

QString PadCero(const QVariant& value, int width)
{
    // 7 in width 3 gives "007", while 12345 in width 3 loses its first digits and gives "345".
    const QString s = QString(qMax(0, width), QLatin1Char('0')) + valueText(value);
    return s.right(qMax(0, width));
}

int strCount(const QString& text, const QString& part)
{
    // An empty part is answered here, since Qt would count a match at every position.
    return part.isEmpty() ? 0 : int(text.count(part, Qt::CaseInsensitive));
}

double dval(const QString& text)
{
    QString kept;
    // Currency signs and grouping commas fall away, so "$1,234.50" is read as 1234.50; a decimal
    // comma is lost too, and "1,5" reads as 15.
    for (const QChar c : text)
        if (c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char('+')) kept += c;
    return NewModule::Val(kept);
}

long lVal(const QString& text)
{
    return NewModule::lVal(text, true);
}

QVariant NoNull(const QVariant& value)
{
    return value.isNull() || !value.isValid() ? QVariant(QString()) : value;
}

double dNoNull(const QVariant& value)
{
    return value.isNull() || !value.isValid() ? 0.0 : value.toDouble();
}

void SetMinimos(int& width, int& height, int minWidth, int minHeight)
{
    width = qMax(width, minWidth);
    height = qMax(height, minHeight);
}

QString tipoTurno2Str(int tipo, int edicion)
{
    static const char* const normal[] = {"Mat", "Ves", "Noc"};
    static const char* const ed31[] = {"Diurno", "Mixto", "Nocturno"};
    return fromList(edicion == Insta::kEdicion31 ? ed31 : normal, 3, tipo);
}

QString tipoTurno2Str(int tipo)
{
    return tipoTurno2Str(tipo, Insta::swEmpresa);
}

QString ESTADOS(int code)
{
    // The position is the code, from 1 for the first entry to 32 for the last, so reordering would
    // change the meaning of codes already in use.
    static const char* const list[] = {
        "DISTRITO FEDERAL", "AGUASCALIENTES", "BAJA CALIFORNIA NORTE", "BAJA CALIFORNIA SUR", "CAMPECHE", "COAHULA",
        "COLIMA", "CHIAPAS", "CHIHUAHUA", "DURANGO", "GUANAJUATO", "GUERREO", "HIDALGO", "JALISCO", "ESTADO DE MEXICO",
        "MICHOACAN", "MORELOS", "NAYARIT", "NUEVO LEON", "OAXACA", "PUEBLA", "QUERETARO", "QUINTANA ROO",
        "SAN LUIS POTOSI", "SINALOA", "SONORA", "TABASCO", "TAMAULIPAS", "TLAXCALA", "VERACRUZ", "YUCATAN", "ZACATECAS"};
    return fromList(list, 32, code);
}

QString TIPOCALLE(int code)
{
    static const char* const list[] = {"CALLE", "AVENIDA", "AUTOPISTA", "CAMINO", "CARRETERA", "CALLEJON", "CALZADA",
                                       "GLORIETA", "PROLONGACION", "PASEO", "VIA", "BOULEVARD", "PUERTO", "PRIVADA",
                                       "CERRO", "RIO", "VALLE", "BOSQUE", "ANTIGUO CAMINO", "CIRCUITO", "CONDADO",
                                       "CERRADA", "ANDADOR", "RETORNO"};
    return fromList(list, 24, code);
}

QString TIPOCASA(int code)
{
    static const char* const list[] = {"CASA", "EDIFICIO", "APARTAMENTO", "UNIDAD", "MANZANA", "CALLEJON",
                                       "FRACCIONAMENTO", "MERCADO", "POBLADO", "PLAZA", "ALDEA", "FINCA", "PARCELA",
                                       "PASAJE", "PUERTO", "VILLA", "SUPER MANZANA", "DOMICILIO DESCONOCIDO"};
    return fromList(list, 18, code);
}

QString GetCuenta(const QString& text, int n)
{
    const QStringList parts = text.split(QLatin1Char(' '));
    // Parts count from 1, and each blank separates: in "10  20", with two blanks, part 2 is empty
    // and part 3 is "20".
    return n >= 1 && n <= parts.size() ? parts.at(n - 1) : QString();
}

int GetCCDP_NIVELES(int level)
{
    const QString fmt = ConfigEmpresa().CCDP_FMTO.trimmed();
    if (fmt.isEmpty()) return 2;
    const QString part = GetCuenta(fmt, level);
    // The width of that level in the format: "999 99" gives 3 for level 1, 2 for level 2 and 0 for
    // level 3.
    return int(part.trimmed().size());
}

namespace {
long cuentaParte(const QString& key, bool departamento)
{
    // The cut is taken from the format, not from the key: with "999 99" the blank is at 3, so key
    // "123 45" splits into 123 and 45. Without a blank the whole key is the first part and the
    // department is 0.
    const qsizetype blank = ConfigEmpresa().CCDP_FMTO.indexOf(QLatin1Char(' '));
    if (blank < 0) return departamento ? 0 : lVal(key);
    return lVal(departamento ? key.mid(blank + 1) : key.left(blank));
}
} // namespace

long GetCCTO(const QString& key)
{
    return cuentaParte(key, false);
}

long GetDPTO(const QString& key)
{
    return cuentaParte(key, true);
}

QString NumPer2Str(int tipo)
{
    static const char* const list[] = {"Semanal", "Quincenal", "Mensual", "Decenal", "Especial"};
    // Unlike the other lists, a type out of range gives a notice text rather than an empty string.
    return tipo >= 1 && tipo <= 5 ? QString::fromUtf8(list[tipo - 1]) : QStringLiteral("Aún no se implementan estos tipos de períodos");
}

char Letra(const QString& text)
{
    if (text.size() == 1) { // the usual option: one plain letter
        const char16_t u = text.front().unicode();
        if (u >= u'a' && u <= u'z') return char(u - u'a' + 'A');
        if (u > u' ' && u < 127) return char(u);
    }
    const QStringView t = QStringView(text).trimmed();
    // After trimming exactly one character must remain: " s " gives 'S', while "ab" or blanks
    // alone give 0, as does a letter outside ASCII such as "ñ".
    if (t.size() != 1) return 0;
    const char16_t u = t.front().toUpper().unicode();
    return u < 128 ? char(u) : 0;
}

QString EmpNombre2Str(const QString& text)
{
    QString out;
    for (const QChar c : text.toUpper())
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) out += c;
    return out;
}

QString ValidaRuta(QString& path)
{
    // Changes the caller's string as well as returning it: "C:" becomes "C:/", and anything under
    // two characters, even "/", is emptied.
    if (path.size() < 2) path.clear();
    else if (!path.endsWith(QLatin1Char('/')) && !path.endsWith(QLatin1Char('\\'))) path += QLatin1Char('/');
    return path;
}

void nMsgOk(const QString& title, const QString& text, int)
{
    QString t = text;
    // A bar in the text marks a line break.
    t.replace(QLatin1Char('|'), QLatin1Char('\n'));
    kv::MsgBox(t, kv::vbOKOnly, title);
}

} // namespace RutinasAsistencia
