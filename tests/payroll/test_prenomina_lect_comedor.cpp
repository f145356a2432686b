// Canteen consumptions of the period as concepts per concessionaire, read once for the run.
#include "attendance/SchemaAttendance.h"
#include "PrenominaFixture.h"
#include "controls/nConnection.h"
#include "core/Registro.h"
#include "core/Sql.h"
#include "engine/RegistroEngine.h"
#include "payroll/SchemaPayroll.h"
#include "payroll/prenomina/LectorComedor.h"
#include "production/SchemaProduction.h"

#include <gtest/gtest.h>

namespace prenomina_lect_com {

using namespace kv::payroll;

// Fills a canteen catalogue and consumption table, loads one LectorComedor for a Monday-to-Sunday
// week and asks it for three employees in turn. Each answer goes into a fresh ConceptosPrenomina,
// checked by row count or as concept:amount text. Days are offsets from this Monday, so 0 to 6
// fall inside the period.
const QDate kLunes(2026, 3, 2);

class PrenominaComedor : public kvtest::PrenominaDbTest {
protected:
    int folio = 0;
    // COM_Consecutivo is fixed at 1, so the growing folio is what tells one inserted row from
    // another.
    void consumo(long emp, int dia, int conc, double total, double subsidio)
    {
        ++folio;
        exec(QStringLiteral("INSERT INTO [Comedor Consumos] (COM_Concesionario, COM_Folio, COM_Fecha, COM_Hora, COM_Empleado, "
                            "COM_Consecutivo, COM_Total, COM_SubsidioAplicado) VALUES (?, ?, ?, ?, ?, 1, ?, ?)"),
             {conc, folio, Sql::fechaParam(kLunes.addDays(dia)), Sql::fechaParam(kLunes.addDays(dia)), qlonglong(emp), total, subsidio});
    }
};

TEST_P(PrenominaComedor, ImportesPorConcesionario)
{
    for (int k = 1; k <= 22; ++k)
        exec(QStringLiteral("INSERT INTO [Comedor Concesionarios] (CON_Clave, CON_ConcComidaDia, CON_ConcConsumoGeneral) VALUES (?, ?, ?)"),
             {k, 100 + k, 200 + k});
    consumo(11, 0, 2, 40, 40);  // fully subsidised
    consumo(11, 1, 2, 50, 30);  // partly: 20
    consumo(11, 2, 1, 15, 0);   // another concessionaire, general
    consumo(11, 3, 2, 12, 0);
    consumo(11, 9, 2, 99, 0);   // outside the period
    consumo(11, 4, 77, 10, 0);  // concessionaire not in the catalogue
    // Day 6 is still inside the period, so number 21 drops out by count and not by date; its
    // concept would have been 221.
    for (int k = 1; k <= 21; ++k) consumo(12, k == 21 ? 6 : 0, k, 1, 0); // the 21st is not counted
    LectorComedor l;
    ASSERT_TRUE(l.cargar(kLunes, kLunes.addDays(6)));
    const struct {
        long emp;
        // For employee 11, 102:60 is 40 plus 20 from the subsidised meals, while the unsubsidised
        // 12 and 15 go to the general concepts 202 and 201. For employee 12 the text is only a
        // label, since the loop checks the row count instead.
        const char* esperado;
    } casos[] = {{12, "20 rows"}, {11, "102:60 202:12 201:15"}, {13, ""}};
    for (const auto& k : casos) {
        ConceptosPrenomina c;
        l.CalcularConsumosComedor(k.emp, 1, 2, 3, c);
        QStringList t;
        for (const auto& f : c.filas()) t << QStringLiteral("%1:%2").arg(f.Concepto).arg(f.Importe);
        if (k.emp == 12) {
            EXPECT_EQ(c.filas().size(), 20u);
            for (const auto& f : c.filas()) EXPECT_NE(f.Concepto, 221);
        } else {
            EXPECT_EQ(t.join(QLatin1Char(' ')).toStdString(), k.esperado);
        }
    }
}

KV_DB_TEST_SUITE(PrenominaComedor);

} // namespace prenomina_lect_com
