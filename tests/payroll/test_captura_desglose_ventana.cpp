// The departmental breakdown window offscreen: the user's own document of one day, the hour
// limits of the edit boxes and the day navigation kept inside the period.
#include "test_captura_fixture.h"

#include "common/QtPrinters.h"
#include "controls/NewModule.h"
#include "controls/nGrid.h"
#include "controls/nText.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "engine/cParametrosMotor.h"
#include "payroll/capture/PRO_DESGLOSEDEPTO.h"

#include <memory>

class DesgloseVentanaTest : public kvtest::CapturaTest {
protected:
    void SetUp() override
    {
        kvtest::CapturaTest::SetUp();
        if (IsSkipped()) return;
        NewModule::shared().gCnn = &cnn();
        kvtest::usuariosConDerechos(cnn());
        ASSERT_TRUE(ConfigEmpresa().Grabar(QStringLiteral("IP_ANIO"), 2026));
        exec("INSERT INTO [CATALOGO PERIODOS] (IPTIPO, IPNO, IPNOM, IPMES, IPFECI, IPFECF) VALUES (1, 10, 'Semana 10', 3, ?, ?)",
             {QDate(2026, 3, 2), QDate(2026, 3, 8)});
        empleado(1);
        exec("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_FCH, REG_EMPCVE, REG_TURNO) VALUES (?, 1, 0)", {QDate(2026, 3, 2)});
        exec("INSERT INTO [MOVIMIENTOS DESGLOSE DEPARTAMENTO] (IPYEAR, IPTIPO, IPNO, ATRAB, ACONS, DOCUMENTO, AINICIO, HORAS, ACCTO, ADEP) "
             "VALUES (2026, 1, 10, 1, 1, 1, ?, 5, 1, 2), (2026, 1, 10, 1, 2, 3, ?, 1, 1, 2)",
             {QDate(2026, 3, 2), QDate(2026, 3, 2)});
        ASSERT_TRUE(Usuario().USUARIO_OPEN(1));
        Usuario().SET_IPNO(1, 10);
        w = std::make_unique<PRO_DESGLOSEDEPTO>();
    }
    void TearDown() override
    {
        w.reset();
        Usuario().USUARIO_CLOSE();
        NewModule::shared().gCnn = nullptr;
        kvtest::CapturaTest::TearDown();
    }
    std::unique_ptr<PRO_DESGLOSEDEPTO> w;
};

TEST_P(DesgloseVentanaTest, OwnDocumentHourLimitsAndDaysOfThePeriod)
{
    EXPECT_EQ(w->clave().documento, 1);
    EXPECT_EQ(w->dia(), QDate(2026, 3, 2));
    ASSERT_EQ(w->nGrid1->Rows(), 2); // user 3's share is not shown
    EXPECT_EQ(w->nGrid1->TextMatrix(1, PRO_DESGLOSEDEPTO::ColCcDp).toString(), "01 02");

    w->nGrid1->setRow(2);
    w->ntext1[1]->setText(1);
    struct Caso { int caja; const char* dia; double valor; bool ok; const char* mensaje; };
    const Caso casos[] = {
        {5, "8.00 - 0.00", 3, true, nullptr},
        {5, "8.00 - 0.00", 4, false, "Está desglosando más horas de las laboradas por el trabajador, se excede por 1 horas."},
        {5, "0.00 - 0.00", 0, false, "El trabajador no tiene tiempo laborado, favor de verificar."},
        {6, "8.00 - 0.00", 0, true, nullptr}, // no overtime is always accepted
        {6, "8.00 - 0.00", 1, false, "El trabajador no tiene horas extras laboradas, favor de verificar."},
        {6, "8.00 - 1.50", 2, false, "Está desglosando más horas extras de las laboradas por el trabajador, se excede por 0.5 horas."},
    };
    for (const Caso& c : casos) {
        boxes().clear();
        w->ntext1[4]->setText(QString::fromLatin1(c.dia));
        EXPECT_EQ(w->validarHoras(c.caja, c.valor), c.ok) << c.caja << " " << c.valor;
        EXPECT_EQ(boxes().prompts().value(0), c.mensaje ? QString::fromUtf8(c.mensaje) : QString()) << c.caja << " " << c.valor;
    }

    struct Paso { int sentido; QDate dia; };
    const Paso pasos[] = {{2, QDate(2026, 3, 8)}, {1, QDate(2026, 3, 8)}, {-2, QDate(2026, 3, 2)}, {-1, QDate(2026, 3, 2)},
                          {1, QDate(2026, 3, 3)}};
    for (const Paso& p : pasos) {
        w->navegarDia(p.sentido);
        EXPECT_EQ(w->dia(), p.dia) << p.sentido;
    }
    EXPECT_EQ(w->nGrid1->Rows(), 1) << "nothing on the 3rd";
}

KV_DB_TEST_SUITE(DesgloseVentanaTest);
