// Departmental breakdown documents on both engines: the day's worked and overtime hours from
// the shift, shares saved and deleted by their document, the day row's overtime authorised as
// the sum of the day's shares, and the document renumbered over all its days.
#include "test_captura_fixture.h"

#include "common/QtPrinters.h"
#include "core/tConfigEmpresa.h"
#include "engine/cParametrosMotor.h"
#include "payroll/capture/DesgloseDepto.h"

using kv::payroll::ClaveDocumento;
using kv::payroll::DesgloseDepto;
using kv::payroll::RenglonDesglose;

class CapturaDesgloseTest : public kvtest::CapturaTest {
protected:
    const QDate dia{2026, 3, 3};
    const ClaveDocumento clave{2026, 1, 10, 5}; // the document is the capturing user's number
    void SetUp() override
    {
        kvtest::CapturaTest::SetUp();
        if (IsSkipped()) return;
        cParametrosMotor par;
        par.HEXT_CFG = QStringLiteral("S");
        cParametrosMotor::fijar(par);
        exec("INSERT INTO [CATALOGO TURNOS] (Clave,Nombre,Tolerancia,Lunes,Martes,Miercoles,Jueves,Viernes,Sabado,Domingo) VALUES "
             "(1,'T1',0,'800|1700|0|0','800|1700|0|0','800|1700|0|0','800|1700|0|0','800|1700|0|0','800|1700|0|0','800|1700|0|0')");
        for (long e : {1, 2, 3}) empleado(e);
        diaRow(1, 800, 1845); // 1.75 hours of overtime
        diaRow(2, 0, 0);      // a day without punches: no worked time
    }
    void TearDown() override
    {
        cParametrosMotor::olvidar();
        kvtest::CapturaTest::TearDown();
    }
    void diaRow(long emp, int ent, int sal)
    {
        exec("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_FCH, REG_EMPCVE, REG_TURNO, REG_ENTRADA1, REG_SALIDA2) VALUES (?,?,1,?,?)",
             {dia, qlonglong(emp), ent ? ent * 10 + 1 : 0, sal ? sal * 10 + 1 : 0});
    }
    RenglonDesglose share(long emp, double horas, double extras)
    {
        RenglonDesglose r;
        r.empleado = emp;
        r.horas = horas;
        r.extras = extras;
        r.cc = 1;
        r.dp = 2;
        r.dia = DesgloseDepto::horasDia(emp, dia);
        return r;
    }
    QString autorizado(long emp)
    {
        nRecordset rs = cnn().open("SELECT REG_HEHORAS, REG_HESUPCVE, REG_CCTO, REG_DEPTO FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = ? "
                                   "AND REG_FCH = ?",
                                   {qlonglong(emp), dia});
        if (rs.eof()) return "sin dia";
        return QStringLiteral("%1 por %2 en %3 %4")
            .arg(rs.toDouble("REG_HEHORAS"))
            .arg(rs.toLong("REG_HESUPCVE"))
            .arg(rs.toLong("REG_CCTO"))
            .arg(rs.toLong("REG_DEPTO"));
    }
};

TEST_P(CapturaDesgloseTest, HoursOfTheDayComeFromTheShiftAndPunches)
{
    const auto uno = DesgloseDepto::horasDia(1, dia);
    EXPECT_TRUE(uno.hayDia);
    EXPECT_GT(uno.trabajadas, 8);
    EXPECT_DOUBLE_EQ(uno.extras, 1.75);
    EXPECT_EQ(DesgloseDepto::horasDia(2, dia).texto(), "0.00 - 0.00");
    EXPECT_FALSE(DesgloseDepto::horasDia(3, dia).hayDia);
    // Overtime not above the IPSUMARHE minutes counts as none.
    ASSERT_TRUE(ConfigEmpresa().Grabar("IPSUMARHE", 105));
    ASSERT_TRUE(ConfigEmpresa().Leer());
    EXPECT_EQ(DesgloseDepto::horasDia(1, dia).extras, 0);
    ASSERT_TRUE(ConfigEmpresa().Grabar("IPSUMARHE", 104));
    ASSERT_TRUE(ConfigEmpresa().Leer());
    EXPECT_DOUBLE_EQ(DesgloseDepto::horasDia(1, dia).extras, 1.75);
}

TEST_P(CapturaDesgloseTest, TheDaysAuthorisationIsTheSumOfItsShares)
{
    const DesgloseDepto doc(clave);
    RenglonDesglose a = share(1, 5, 1), b = share(1, 4, 0.5);
    ASSERT_TRUE(doc.guardar(a, dia, 5));
    ASSERT_TRUE(doc.guardar(b, dia, 5));
    EXPECT_EQ(autorizado(1), "1.5 por 5 en 0 0");
    b.extras = 0.75; // edited where it is stored, not added again
    ASSERT_TRUE(doc.guardar(b, dia, 5));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [MOVIMIENTOS DESGLOSE DEPARTAMENTO]"), 2);
    EXPECT_EQ(autorizado(1), "1.75 por 5 en 0 0");
    ASSERT_EQ(doc.leer(dia).size(), 2);
    EXPECT_EQ(doc.leer(dia)[0].dia.texto().right(6), "- 1.75");

    ASSERT_TRUE(doc.borrar(a, dia, 6));
    EXPECT_EQ(autorizado(1), "0.75 por 6 en 0 0"); // the other share still stands
    ASSERT_TRUE(doc.borrar(b, dia, 6));
    EXPECT_EQ(autorizado(1), "0 por 6 en 0 0");
    EXPECT_EQ(contar("SELECT REG_ENTRADA1 FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = 1"), 8001); // punches kept

    // No worked time: refused with the message, nothing stored.
    RenglonDesglose sin = share(2, 1, 0);
    EXPECT_FALSE(doc.guardar(sin, dia, 5));
    EXPECT_EQ(boxes().prompts().last(), "El trabajador no tiene tiempo laborado, favor de verificar.");
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [MOVIMIENTOS DESGLOSE DEPARTAMENTO]"), 0);

    // An employee without a day row gets one for the overtime, with the share's cost centre.
    exec("INSERT INTO [MOVIMIENTOS DESGLOSE DEPARTAMENTO] (IPYEAR, IPTIPO, IPNO, ATRAB, ACONS, DOCUMENTO, AINICIO, HorasExtras) "
         "VALUES (2026, 1, 10, 3, 1, 5, ?, 2)",
         {dia});
    ASSERT_TRUE(DesgloseDepto::autorizarExtras(3, dia, 4, 7, 5));
    EXPECT_EQ(autorizado(3), "2 por 5 en 4 7");
}

TEST_P(CapturaDesgloseTest, DeletesKeepToTheirDocumentAndReorderKeepsEveryColumn)
{
    const DesgloseDepto mio(clave), otro({2026, 1, 10, 9});
    RenglonDesglose a = share(1, 5, 1), b = share(1, 3, 0);
    ASSERT_TRUE(mio.guardar(a, dia, 5));
    ASSERT_TRUE(otro.guardar(b, dia, 9));
    // Another user's share of the same employee and day keeps its number apart and its row.
    EXPECT_NE(a.consecutivo, b.consecutivo);
    RenglonDesglose mismo = b;
    mismo.consecutivo = a.consecutivo;
    mismo.empleadoGuardado = 1;
    ASSERT_TRUE(otro.borrar(mismo, dia, 9));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [MOVIMIENTOS DESGLOSE DEPARTAMENTO]"), 2);

    // Rows of two days, numbered out of order: renumbered 1, 2, 3 with everything else kept.
    exec("DELETE FROM [MOVIMIENTOS DESGLOSE DEPARTAMENTO]");
    const QDate otroDia = dia.addDays(1);
    exec("INSERT INTO [MOVIMIENTOS DESGLOSE DEPARTAMENTO] (IPYEAR, IPTIPO, IPNO, ATRAB, ACONS, DOCUMENTO, AINICIO, HORAS, HorasExtras, "
         "ACCTO, ADEP, AMUSUARIO) VALUES (2026, 1, 10, 2, 7, 5, ?, 3, 1, 4, 5, 11), (2026, 1, 10, 1, 9, 5, ?, 2, 0.5, 6, 7, 12), "
         "(2026, 1, 10, 1, 4, 5, ?, 1, 0, 8, 9, 13)",
         {dia, otroDia, dia});
    ASSERT_TRUE(mio.reordenar());
    QStringList filas;
    nRecordset rs = cnn().open("SELECT ATRAB, ACONS, AINICIO, HORAS, HorasExtras, ACCTO, ADEP, AMUSUARIO FROM [MOVIMIENTOS DESGLOSE "
                               "DEPARTAMENTO] ORDER BY ACONS");
    for (; !rs.eof(); rs.moveNext())
        filas << QStringList{rs.text("ATRAB"), rs.text("ACONS"), rs.toDate("AINICIO").toString("dd"), rs.text("HORAS"),
                             rs.text("HorasExtras"), rs.text("ACCTO"), rs.text("ADEP"), rs.text("AMUSUARIO")}
                     .join('/');
    EXPECT_EQ(filas, (QStringList{"1/1/03/1/0/8/9/13", "1/2/04/2/0.5/6/7/12", "2/3/03/3/1/4/5/11"}));
}

KV_DB_TEST_SUITE(CapturaDesgloseTest);
