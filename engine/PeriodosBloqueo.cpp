/*
 * Converts the lock's cut-off periods to and from their stored text, finds the period a date falls
 * in and tells whether an employee is exempt. leer passes the setting to desdeTexto, which cuts it
 * by position, and grabar stores what texto builds. The exemption filters are separate settings:
 * leer does not load them, so leerFiltros has to run before exento or filtroIlegible can say
 * anything about the stored ones.
 */
#include "engine/PeriodosBloqueo.h"

#include "core/FiltroEmpleados.h"
#include "core/Registro.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/tConfigEmpresa.h"

#include <QStringList>

namespace kv {

namespace {
const QString kClaveBloqueoFec = QStringLiteral("BLOQUEOFEC");

// A missing date still takes six characters, because desdeTexto finds the later fields by offset.
// 5 March 2024 becomes 050324.
QString bloqueoFecha6(const QDate& d)
{
    if (!d.isValid() || Sql::isZeroDate(d)) return QString(6, QLatin1Char(' '));
    return d.toString(QStringLiteral("ddMMyy"));
}

// Clamping keeps the field two characters wide: 5 gives 05, 120 gives 99 and -1 gives 00.
QString bloqueoDosDigitos(int n)
{
    return QString::number(qBound(0, n, 99)).rightJustified(2, QLatin1Char('0'));
}
} // namespace

// The first day alone decides. A row with only a last day or a maximum counts as empty, and texto
// writes it as blanks, dropping both.
bool PeriodosBloqueo::Periodo::vacio() const
{
    return !inicio.isValid() || Sql::isZeroDate(inicio);
}

bool PeriodosBloqueo::Periodo::contiene(const QDate& d) const
{
    // An empty slot contains no date; a last day before the first contains none either.
    return !vacio() && fin.isValid() && !Sql::isZeroDate(fin) && inicio <= d && d <= fin;
}

// The array order is the order of enum Filtro, shared with captionFiltro and with the values in
// exento; a change in one must be made in all. An index out of range gives an empty text.
QString PeriodosBloqueo::claveFiltro(int filtro)
{
    static const char* const claves[kFiltros] = {"BLOQEMPLEA", "BLOQNOMINA", "BLOQCCTO", "BLOQDEPTO", "BLOQCL", "BLOQTURNOS"};
    return filtro >= 0 && filtro < kFiltros ? QString::fromLatin1(claves[filtro]) : QString();
}

QString PeriodosBloqueo::captionFiltro(int filtro)
{
    static const char* const captions[kFiltros] = {"Empleados", "Nómina", "Centro costo", "Depto.", "Clase laboral", "Turnos"};
    return filtro >= 0 && filtro < kFiltros ? QString::fromUtf8(captions[filtro]) : QString();
}

QString PeriodosBloqueo::nombreFiltro(int filtro)
{
    return QStringLiteral("\"No aplica para: ") + captionFiltro(filtro) + QStringLiteral("\" de ") + menu::ruta::BloqueoRetardos
           + QStringLiteral(" (") + claveFiltro(filtro) + QLatin1Char(')');
}

PeriodosBloqueo PeriodosBloqueo::porDefecto(int anio)
{
    PeriodosBloqueo p;
    for (int k = 1; k <= kRenglones; ++k) {
        Periodo& r = p.renglon(k);
        // row k stands for month k - 1 of the year: row 1 its December before, row 14 its January after
        const QDate ini = QDate(anio, 1, 1).addMonths(k - 2);
        r.inicio = ini;
        // One month on and one day back gives the month's end whatever its length: for 2024, row 3
        // runs from 1 to 29 February.
        r.fin = ini.addMonths(1).addDays(-1);
        r.maximo = 3;
        r.renglon = k;
    }
    return p;
}

// A year outside 1900 to 9999, such as 0, is replaced by the current one before porDefecto builds
// dates from it.
int PeriodosBloqueo::anioEmpresa()
{
    const int anio = ConfigEmpresa().IP_ANIO;
    return anio >= 1900 && anio <= 9999 ? anio : QDate::currentDate().year();
}

// Only two year digits are stored: 2030 would be written as 30 and read back as 1930.
bool PeriodosBloqueo::fechaGuardable(const QDate& d)
{
    return d.isValid() && d.year() >= 1930 && d.year() <= 2029;
}

PeriodosBloqueo PeriodosBloqueo::desdeTexto(const QString& texto, int anio)
{
    if (texto.trimmed().isEmpty()) return porDefecto(anio);
    PeriodosBloqueo p;
    const QStringList entradas = texto.split(QLatin1Char('|'));
    // With fewer than fourteen entries the remaining rows stay empty.
    for (int k = 1; k <= kRenglones && k <= entradas.size(); ++k) {
        const QString& e = entradas.at(k - 1);
        if (e.trimmed().isEmpty()) continue;
        Periodo& r = p.renglon(k);
        // The entry 0102242902240303 reads as 1 to 29 February 2024, maximum 3, row 3. On a short
        // entry mid returns what is left or an empty text.
        r.inicio = RutinasAsistencia::Str2Date6(e.mid(0, 6));
        r.fin = RutinasAsistencia::Str2Date6(e.mid(6, 6));
        r.maximo = int(RutinasAsistencia::lVal(e.mid(12, 2).trimmed()));
        // Kept as stored even if it differs from the position k; texto writes k, so saving
        // renumbers the row.
        r.renglon = int(RutinasAsistencia::lVal(e.mid(14, 2).trimmed()));
    }
    return p;
}

QString PeriodosBloqueo::texto() const
{
    QStringList entradas;
    for (int k = 1; k <= kRenglones; ++k) {
        const Periodo& r = renglon(k);
        // The blanks hold the row's place so that later rows do not move up. With all rows empty
        // the bars still remain, so desdeTexto does not mistake the text for a blank setting and
        // return the built-in list.
        if (r.vacio()) entradas << QString(kLargo, QLatin1Char(' '));
        else entradas << bloqueoFecha6(r.inicio) + bloqueoFecha6(r.fin) + bloqueoDosDigitos(r.maximo) + bloqueoDosDigitos(k);
    }
    return entradas.join(QLatin1Char('|'));
}

PeriodosBloqueo PeriodosBloqueo::leer()
{
    return desdeTexto(RutinasAsistencia::RegisterGet(kClaveBloqueoFec, 0), anioEmpresa());
}

bool PeriodosBloqueo::grabar(const PeriodosBloqueo& p)
{
    return RutinasAsistencia::RegisterPut(kClaveBloqueoFec, p.texto(), 0);
}

int PeriodosBloqueo::buscar(const QDate& d) const
{
    for (int k = 1; k <= kRenglones; ++k)
        if (renglon(k).contiene(d)) return k;
    return 0;
}

int PeriodosBloqueo::mesDelRenglon(int renglon)
{
    if (renglon < 1 || renglon > kRenglones) return 0;
    if (renglon == 1) return 12;
    if (renglon == kRenglones) return 1;
    return renglon - 1;
}

void PeriodosBloqueo::leerFiltros()
{
    for (int i = 0; i < kFiltros; ++i) filtros[size_t(i)] = RutinasAsistencia::RegisterGet(claveFiltro(i), 0).trimmed();
}

bool PeriodosBloqueo::grabarFiltros() const
{
    bool ok = true;
    // The write stands before "&& ok" so that a failed one does not stop the rest; the result is
    // still false if one failed.
    for (int i = 0; i < kFiltros; ++i) ok = RutinasAsistencia::RegisterPut(claveFiltro(i), filtros[size_t(i)], 0) && ok;
    return ok;
}

QString PeriodosBloqueo::filtroIlegible() const
{
    for (int i = 0; i < kFiltros; ++i)
        if (const QString m = FiltroEmpleados::revisaGuardada(nombreFiltro(i), filtros[size_t(i)]); !m.isEmpty()) return m;
    return QString();
}

bool PeriodosBloqueo::exento(long empleado, long nomina, long ccto, long depto, long clase, long turno) const
{
    const long valores[kFiltros] = {empleado, nomina, ccto, depto, clase, turno};
    for (int i = 0; i < kFiltros; ++i) {
        const QString& f = filtros[size_t(i)];
        // Blank filters are passed over without asking ChecarSeleccion, so an unused box exempts
        // nobody. One matching filter is enough.
        if (!f.trimmed().isEmpty() && Sql::ChecarSeleccion(double(valores[i]), f)) return true;
    }
    return false;
}

} // namespace kv
