/*
 * Builds the run's warnings as fixed-width text and decides which movements on a day deserve one.
 * Text and kind are stored together; the printing code later picks warnings by kind and cuts the
 * text at its bars, so the layout made here is a contract with it. The day check changes the
 * caller's days and warns in the name of the current employee, who must be set first.
 */
#include "payroll/prenomina/AvisosPrenomina.h"

#include "core/RutinasAsistencia.h"
#include "core/Sql.h"

namespace kv::payroll {

namespace {
// A text in a column as PadL writes it: cut to the width, or filled with spaces after it.
void aLaIzquierda(QString& t, QStringView s, int ancho)
{
    // Limiting n to the width keeps the fill count from going negative: a 40-character name in 34
    // is cut, one of 10 gets 24 blanks.
    const qsizetype n = std::min<qsizetype>(s.size(), ancho);
    t += s.left(n);
    t.resize(t.size() + (ancho - n), QLatin1Char(' '));
}
} // namespace

void AvisosPrenomina::agregaError(int tipo, long empleado, const QString& nombre, const QString& mensaje, const QDate& fecha)
{
    // "number | name | text | date", as the padding routines lay it out, put together in place.
    const bool conFecha = !Sql::isZeroDate(fecha);
    // Just an undated rejected prize gets the wide column of 95; every other line keeps 55.
    const int ancho = conFecha || tipo != kAvisoPremioRechazado ? 55 : 95;
    QString t;
    t.reserve(9 + 3 + 34 + 2 + ancho + 11);
    // The number right-aligned in 9 (its last 9 digits when longer), as PadR writes it.
    const QString numero = QString::number(qlonglong(empleado));
    if (numero.size() < 9) t.resize(9 - numero.size(), QLatin1Char(' '));
    t += QStringView(numero).right(9);
    t += QLatin1String(" | ");
    aLaIzquierda(t, nombre, 34);
    // The bar stands one place earlier in a dated line, yet the text begins at offset 48 in both
    // forms (9 + 3 + 34 + 2).
    if (conFecha) {
        t += QLatin1String("| ");
        aLaIzquierda(t, mensaje, ancho);
        t += QLatin1Char('|');
        t += RutinasAsistencia::Date2Str(fecha, 0);
    } else {
        t += QLatin1String(" |");
        aLaIzquierda(t, mensaje, ancho);
    }
    m_avisos.push_back({std::move(t), tipo});
}

std::vector<ErrorPrenomina> AvisosPrenomina::deTipo(int tipo) const
{
    std::vector<ErrorPrenomina> v;
    for (const ErrorPrenomina& e : m_avisos)
        if (e.Tipo == tipo) v.push_back(e);
    return v;
}

void AvisosPrenomina::AGREGAR_MOVTOS(std::vector<DiaPrenomina>& dias, const QDate& primerDia, int tipo, const QDate& fecha)
{
    // Doubles as the index: from the 1st to the 3rd gives 2. The range test must come before the
    // cast, which would turn -1 into a huge index.
    const qint64 n = primerDia.daysTo(fecha);
    if (n < 0 || n >= qint64(dias.size())) return;
    DiaPrenomina& d = dias[size_t(n)];
    if (tipo == kDiaVacacion) d.EsVacacion = true;
    d.Movimientos = true;
    d.UltimoTipo = tipo;
    const auto avisa = [&](int k, const QString& m) { agregaError(k, m_empleado, m_nombre, m, fecha); };

    // The first movement takes TipoDia; later ones go to TipoDia2, each replacing the one before.
    if (d.TipoDia == kDiaNinguno) {
        d.TipoDia = tipo;
        // Exactly 14 hours does not warn. HorasTrabajadas is read now, so it must be filled in
        // before the attendance is recorded.
        if (tipo == kDiaAsistencia && d.HorasTrabajadas > 14)
            avisa(6, QString::number(RutinasAsistencia::FNredo2(d.HorasTrabajadas)) + QStringLiteral(" horas laboradas"));
        // Attendance or an absence on such a day adds no warning of kind 7.
        if (d.Estatus == QLatin1String("B")) {
            switch (tipo) {
            case kDiaIncapacidad: avisa(7, QStringLiteral("Incapacidad y BAJA el día")); break;
            case kDiaPermiso: avisa(7, QStringLiteral("Permiso y BAJA el día")); break;
            case kDiaSancion: avisa(7, QStringLiteral("Sanción Y BAJA el día")); break;
            case kDiaVacacion: avisa(7, QStringLiteral("Vacación y BAJA el día  ")); break;
            case kDiaIncidencia: avisa(7, QStringLiteral("Permiso especial y BAJA el día ")); break;
            default: break;
            }
        }
        return;
    }

    const int anterior = d.TipoDia;
    QString s;
    switch (anterior) {
    case kDiaVacacion: s = QStringLiteral(" y Vacación"); break;
    case kDiaIncapacidad: s = QStringLiteral(" e Incapacidad"); break;
    case kDiaPermiso: s = QStringLiteral(" y Permiso"); break;
    case kDiaSancion: s = QStringLiteral("y Sanción"); break;
    case kDiaIncidencia: s = QStringLiteral(" y Permiso especial"); break;
    default: break;
    }
    d.TipoDia2 = tipo;
    // A repeated kind is stored without a warning. Attendance twice goes on, matches no inner case
    // and ends just as quietly.
    if (tipo == anterior && anterior != kDiaAsistencia) return;
    // Separates kind 8, attendance against an incidence, from kind 15: Incapacidad after Permiso
    // is a 15, Permiso after attendance an 8.
    const bool conAsistencia = anterior == kDiaAsistencia;
    switch (tipo) {
    case kDiaIncapacidad:
        conAsistencia ? avisa(8, QStringLiteral("Incapacidad y asistencia el día")) : avisa(15, QStringLiteral("Incapacidad ") + s + QStringLiteral(" el día"));
        break;
    case kDiaPermiso:
        conAsistencia ? avisa(8, QStringLiteral("Permiso y asistencia el día  ")) : avisa(15, QStringLiteral("Permiso ") + s + QStringLiteral(" el día"));
        break;
    case kDiaVacacion:
        conAsistencia ? avisa(8, QStringLiteral("Vacación y asistencia el día  "))
                      : avisa(15, QStringLiteral("Vacación ") + s + QStringLiteral(" el día  "));
        break;
    case kDiaSancion:
        conAsistencia ? avisa(8, QStringLiteral("Sanción y asistencia el día  "))
                      : avisa(15, QStringLiteral("Sanción ") + s + QStringLiteral(" el día  "));
        break;
    case kDiaIncidencia:
        conAsistencia ? avisa(8, QStringLiteral("Incidencia y asistencia el día  "))
                      : avisa(15, QStringLiteral("Incidencia ") + s + QStringLiteral(" el día  "));
        break;
    case kDiaAsistencia:
        // Attendance came second: the same kind 8 as when it came first, whatever the order of
        // recording.
        switch (anterior) {
        case kDiaIncapacidad: avisa(8, QStringLiteral("Incapacidad y asistencia el día")); break;
        case kDiaPermiso: avisa(8, QStringLiteral("Permiso y asistencia el día ")); break;
        case kDiaVacacion: avisa(8, QStringLiteral("Vacación y asistencia el día  ")); break;
        case kDiaSancion: avisa(8, QStringLiteral("Sanción y asistencia el día ")); break;
        case kDiaIncidencia: avisa(8, QStringLiteral("Incidencia y asistencia el día  ")); break;
        default: break;
        }
        break;
    default: break; // an absence never warns
    }
}

} // namespace kv::payroll
