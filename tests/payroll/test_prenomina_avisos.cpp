// The run's warnings: the printed line of a warning, and the day check when a day receives a
// movement (collisions, too many hours, movements on days without employment).
#include "payroll/prenomina/AvisosPrenomina.h"

#include <gtest/gtest.h>

namespace prenomina_avisos {

using kv::payroll::AvisosPrenomina;
using kv::payroll::DiaPrenomina;

// Pins the fixed-width line of a warning: number, name, text and, when the date is valid, a fourth
// part after a last bar. Whoever splits the line at the bars depends on these widths and on the
// number of parts.
TEST(PrenominaAvisos, Renglon)
{
    AvisosPrenomina a;
    a.agregaError(4, 123, QStringLiteral("PEREZ LOPEZ JUAN"), QStringLiteral("ENTRADA sin registro de SALIDA"), QDate(2026, 3, 5));
    a.agregaError(1, 1234567890, QString(71, QLatin1Char('N')), QString(), QDate());
    a.agregaError(kv::payroll::kAvisoPremioRechazado, 5, QStringLiteral("X"), QStringLiteral("motivo"), QDate());
    ASSERT_EQ(a.avisos().size(), 3u);
    // The text column is 55 wide: the 30 characters of this text are followed by 25 blanks, and
    // the date comes right after the bar as dd/MM/yyyy.
    EXPECT_EQ(a.avisos()[0].Texto, QStringLiteral("      123 | PEREZ LOPEZ JUAN                  | ENTRADA sin registro de SALIDA") +
                                       QString(25, QLatin1Char(' ')) + QStringLiteral("|05/03/2026"));
    EXPECT_EQ(a.avisos()[0].Tipo, 4);
    const QStringList partes = a.avisos()[0].Texto.split(QLatin1Char('|'));
    // Number, name, text and date make four parts. A warning without a date has two bars and so
    // splits into three, which a reader of the fourth part must allow for.
    ASSERT_EQ(partes.size(), 4);
    EXPECT_EQ(partes[0].trimmed(), QStringLiteral("123"));
    // A long number keeps its rightmost 9 digits; a long name is cut; no date, no fourth part.
    EXPECT_EQ(a.avisos()[1].Texto, QStringLiteral("234567890 | ") + QString(34, QLatin1Char('N')) + QStringLiteral(" |") + QString(55, QLatin1Char(' ')));
    // This kind gets a text column of 95 instead of 55, so a line must not be cut at one fixed
    // length for all kinds.
    EXPECT_EQ(a.avisos()[2].Texto.size(), 9 + 3 + 34 + 2 + 95);
    EXPECT_EQ(a.deTipo(4).size(), 1u);
    EXPECT_TRUE(a.deTipo(2).empty());
}

// The first movement on a free day goes to TipoDia. Once a kind is there it stays, and the new one
// goes to TipoDia2, whether or not the pair raises a warning.
TEST(PrenominaAvisos, MovimientosDelDia)
{
    const QDate primero(2026, 3, 1);
    const struct {
        const char* caso;
        int previo;      // kind already on the day (0 none)
        const char* estatus;
        double horas;
        int nuevo;
        int tipoDia, tipoDia2;
        const char* avisos;
    } casos[] = {
        {"dia libre", 0, "A", 8, 1, 1, 0, ""},
        {"mas de 14 horas", 0, "A", 14.5, 1, 1, 0, "6:14.5 horas laboradas"},
        {"incapacidad en baja", 0, "B", 0, 4, 4, 0, "7:Incapacidad y BAJA el día"},
        {"falta en baja", 0, "B", 0, 2, 2, 0, ""},
        {"vacacion sobre asistencia", 1, "A", 8, 3, 1, 3, "8:Vacación y asistencia el día  "},
        {"asistencia sobre permiso", 5, "A", 8, 1, 5, 1, "8:Permiso y asistencia el día "},
        {"permiso sobre incapacidad", 4, "A", 0, 5, 4, 5, "15:Permiso  e Incapacidad el día"},
        {"sancion sobre sancion", 6, "A", 0, 6, 6, 6, ""},
        {"falta sobre vacacion", 3, "A", 0, 2, 3, 2, ""},
        {"asistencia sobre asistencia", 1, "A", 8, 1, 1, 1, ""},
    };
    for (const auto& c : casos) {
        // The movement is dated one day after the first, so it must land on index 1 of the vector:
        // the index is the distance in days from the first date.
        std::vector<DiaPrenomina> dias(3);
        DiaPrenomina& d = dias[1];
        d.TipoDia = c.previo;
        d.Estatus = QString::fromLatin1(c.estatus);
        d.HorasTrabajadas = c.horas;
        AvisosPrenomina a;
        a.empleadoActual(9, QStringLiteral("NOMBRE"));
        a.AGREGAR_MOVTOS(dias, primero, c.nuevo, primero.addDays(1));
        EXPECT_EQ(d.TipoDia, c.tipoDia) << c.caso;
        EXPECT_EQ(d.TipoDia2, c.tipoDia2) << c.caso;
        // The vacation mark follows the new movement, not the kind already there: an absence added
        // over a vacation leaves it false.
        EXPECT_EQ(d.EsVacacion, c.nuevo == 3) << c.caso;
        QStringList l;
        for (const auto& e : a.avisos()) {
            const QStringList p = e.Texto.split(QLatin1Char('|'));
            EXPECT_EQ(p.value(3), QStringLiteral("02/03/2026")) << c.caso;
            // Only the kind and the bare text are compared. Trimming removes the column padding,
            // and the expected string is trimmed for the same reason, since some texts end in
            // blanks.
            l << QString::number(e.Tipo) + QLatin1Char(':') + p.value(2).mid(1).trimmed();
        }
        // An empty expectation means no warning at all; a second, unexpected warning would be
        // joined with a bar and fail the comparison.
        EXPECT_EQ(l.join(QLatin1Char('|')), QString::fromUtf8(c.avisos).trimmed()) << c.caso;
    }
    // A date outside the days is left alone.
    std::vector<DiaPrenomina> dias(2);
    AvisosPrenomina a;
    // With two days the valid offsets are 0 and 1, so 2 and -1 are the nearest dates outside on
    // either side.
    a.AGREGAR_MOVTOS(dias, primero, 1, primero.addDays(2));
    a.AGREGAR_MOVTOS(dias, primero, 1, primero.addDays(-1));
    EXPECT_EQ(dias[0].TipoDia + dias[1].TipoDia, 0);
}

} // namespace prenomina_avisos
