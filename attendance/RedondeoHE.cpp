/*
 * Rounds overtime hours by the rule that fits the edition and company, then writes the result into
 * grid rows. porEdicion and porEdicionEmpleado choose the rule: the standard one compares the
 * decimals of the hours as a number, while the other two work on whole minutes past the hour. The
 * thresholds travel in an Opciones that leer builds from the stored settings and callers hand on
 * to the rounding functions and the row passes.
 */
#include "attendance/RedondeoHE.h"

#include "core/Insta.h"
#include "core/RutinasAsistencia.h"

#include <cfenv>
#include <cmath>

namespace RedondeoHE {

namespace {

double redondeoValor(const QString& s)
{
    return RutinasAsistencia::dval(s);
}

// Steps 2 to 5 of the standard rule on the number's text.
double reglaEstandar(double v, const Opciones& o)
{
    // Fifteen significant digits keep binary noise out of the text, so 2.3 reads as "2.3"; a whole
    // number has no point and comes back unchanged.
    const QString s = QString::number(v, 'g', 15);
    const int punto = int(s.indexOf(QLatin1Char('.')));
    if (punto < 0) return v;
    QString frac = s.mid(punto + 1);
    // The decimals are compared as hundredths, so a lone digit is padded: 2.5 gives 50 and, with
    // 50|49, goes up to 3. Unpadded it would read 5 and drop to 2.
    if (frac.size() == 1) frac += QLatin1Char('0');
    const double f = redondeoValor(frac);
    const double entero = std::trunc(v);
    if (o.modo == 2) {
        if (o.t[2] <= f) return entero + 1;
        if (o.t[3] <= f) return entero + 0.5;
        return entero;
    }
    if (o.t[0] <= f) return entero + 1;
    if (o.t[1] >= f) return entero;
    // Between the two mode 1 thresholds nothing is rounded: with 60|30, 2.45 stays 2.45.
    return v;
}

// Whole minutes of the hours, halves to even. The hour and the minutes come from the same
// rounded total, so 119.6 minutes make two hours and not one hour and zero minutes.
long minutosRedondeados(double x)
{
    // nearbyint follows the current rounding mode, so it is set to nearest for this one call and
    // then put back for the caller.
    const int previo = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double m = std::nearbyint(x * 60.0);
    std::fesetround(previo);
    return long(m);
}

} // namespace

Opciones leer()
{
    Opciones o;
    o.modo = int(RutinasAsistencia::dval(RutinasAsistencia::RegisterGet(QStringLiteral("HEXT_REDO"))));
    if (o.modo != 2) o.modo = 1;
    QString ra = RutinasAsistencia::RegisterGet(QStringLiteral("HEXT_REDORA")).trimmed();
    if (ra.isEmpty()) ra = QStringLiteral("50|49");
    const QStringList partes = ra.split(QLatin1Char('|'));
    double a = RutinasAsistencia::dval(partes.value(0));
    double b = partes.size() > 1 ? RutinasAsistencia::dval(partes.value(1)) : 0;
    if (a == 0) a = 50;
    if (b == 0) b = 49;
    const int base = o.modo == 1 ? 0 : 2;
    for (double& t : o.t) t = 0;
    o.t[base] = a;
    o.t[base + 1] = b;
    return o;
}

bool grabar(int modo, const QString& primero, const QString& segundo)
{
    return RutinasAsistencia::RegisterPut(QStringLiteral("HEXT_REDO"), modo == 1 ? QStringLiteral("1") : QStringLiteral("2"))
           && RutinasAsistencia::RegisterPut(QStringLiteral("HEXT_REDORA"), primero + QLatin1Char('|') + segundo);
}

double Redondea(double x, const Opciones& o)
{
    return reglaEstandar(RutinasAsistencia::FNredo2(x), o);
}

double RedondeaDirecto(double x, const Opciones& o)
{
    return reglaEstandar(x, o);
}

double redondeoQuelvar(double x)
{
    const long total = minutosRedondeados(x);
    const long h = total / 60;
    long r = total % 60;
    // 1.65 hours are 99 minutes, one hour and 39, and give 1.5; 100 minutes leave 40 and give 2.
    // The 30 set here passes both tests below untouched.
    if (r >= 20 && r < 40) r = 30;
    if (r < 20) r = 0;
    if (r >= 40) r = 60;
    return double(h * 60 + r) / 60.0;
}

double redondeoDostrin(double x, const Opciones& o, Variante v)
{
    if (o.modo == 1) return 0;
    if (v == Variante::PorEmpleado && x == 0) return 0;
    const double t2 = o.t[2], t3 = o.t[3];
    long total = minutosRedondeados(x);
    // This tests the unrounded minutes: 49.8 rounds to 50 in total but still gives 0.
    if (x * 60.0 < 50) total = 0;
    const long h = total / 60;
    long r = total % 60;
    // With 50|20 a remainder of 49 becomes 30 per employee, while per date the half hour ends at
    // 48.
    if (v == Variante::PorFecha ? (r < t2 - 1 && r >= t3) : (r <= t2 - 1 && r >= t3)) r = 30;
    if (r >= t2) r = 60;
    if (r <= t3) r = 0;
    return double(h * 60 + r) / 60.0;
}

double porEdicion(double horas, const Opciones& o, int edicion)
{
    if (edicion == Insta::kEdicion31) return redondeoDostrin(horas, o, Variante::PorFecha);
    if (edicion == 33) return redondeoQuelvar(horas);
    return Redondea(horas, o);
}

double porEdicionEmpleado(double horas, const Opciones& o, int edicion, const QString& empresa)
{
    if (edicion == Insta::kEdicion31) return redondeoDostrin(horas, o, Variante::PorEmpleado);
    if (edicion == 33) return redondeoQuelvar(horas);
    const double h = RutinasAsistencia::FNredo1(horas);
    if (empresa.trimmed().compare(QStringLiteral("TRAVEN"), Qt::CaseInsensitive) == 0) return Redondea(h, o);
    return RedondeaDirecto(h, o);
}

bool RedondeaRenglones(QList<Renglon>& renglones, int n, const Opciones& o, int edicion)
{
    bool alguno = false;
    for (int i = 0; i < renglones.size(); ++i) {
        // n counts from 1, so n = 3 rounds only index 2.
        if (n > 0 && i != n - 1) continue;
        Renglon& r = renglones[i];
        if (r.empleado <= 0 || !r.autorizado || r.generadas <= 0) continue;
        r.horas = porEdicion(r.generadas, o, edicion);
        r.horasModificadas = true;
        alguno = true;
    }
    return alguno;
}

bool Redondear(QList<Renglon>& renglones, const Opciones& o)
{
    bool alguno = false;
    for (Renglon& r : renglones) {
        if (r.horas <= 0) continue;
        const double v = redondeoDostrin(r.horas, o, Variante::PorEmpleado);
        if (v == r.horas) continue;
        r.horas = v;
        r.horasModificadas = true;
        alguno = true;
    }
    return alguno;
}

} // namespace RedondeoHE
