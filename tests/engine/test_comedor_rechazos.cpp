// Canteen punches of inactive employees and, in edition 124, of employees not in the catalogue.
#include "ColocacionFixture.h"

using namespace kvtest;

class ComedorRechazos : public ColocacionTest {};

TEST_P(ComedorRechazos, InactiveAndUnknownEmployees)
{
    turno(1, "800|1700|0|0");
    empleado(5, 1);
    exec("UPDATE [CATALOGO EMPLEADOS] SET NVIGENTE=" + Sql::SqlTrue(false) + " WHERE NTRAB=5");
    base.PER_COMSE = "S";
    base.COM_INI = 1200, base.COM_FIN = 1600;
    base.swEmpresa = 124;
    ajustes(base);
    clsChecadas c;
    c.Inicializa(&log, 1);
    // An inactive employee's meal is counted, without audit row.
    c.Inserta_ChecadaComedor(5, QDateTime(lunes, QTime(13, 0)), false);
    EXPECT_TRUE(log.text().contains("EMPLEADO DADO DE BAJA: 5"));
    EXPECT_TRUE(log.text().contains("Empleado dado de BAJA: 5"));
    EXPECT_EQ(contar("SELECT REG_COM2 FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE=5"), 1);
    EXPECT_EQ(auditoria("Aud_EmpCve=5"), 0);
    // Edition 124: an unknown number leaves an audit row marked not valid and no day row.
    c.Inserta_ChecadaComedor(77, QDateTime(lunes, QTime(13, 0)), false);
    EXPECT_TRUE(log.text().contains(
        QStringLiteral("No existe el empleado : 77. Pero podría ser del Catálogo de Empleados Sólo Asistencia.")));
    EXPECT_EQ(auditoria("Aud_EmpCve=77 AND Aud_TipoMov=2 AND Aud_Hora=1 AND Aud_Valido=" + Sql::SqlTrue(false)), 1);
    EXPECT_EQ(filas(77), 0);
}

KV_DB_TEST_SUITE(ComedorRechazos);
