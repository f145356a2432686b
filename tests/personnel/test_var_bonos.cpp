// The quality bonus window offscreen on both engines: its values are kept as company settings
// when typed and come back when it opens again; the assignment dialog changes only the employees
// the user handles, in one transaction, and the window lists the ones left without the bonus.
#include "SeleccionFixture.h"
#include "controls/nCheck.h"
#include "controls/nGrid.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "core/tConfigEmpresa.h"
#include "personnel/BonoCalidad.h"
#include "personnel/PRO_BONOSEMPLEADOS.h"
#include "personnel/VAR_BONOS.h"

#include <utility>

namespace {

using kv::personnel::PRO_BONOSEMPLEADOS;
using kv::personnel::VAR_BONOS;
namespace BC = kv::personnel::BonoCalidad;

// User 3 handles cost centre 1, department 1 only.
class VentanaBonos : public kvtest::PersonalTest {
protected:
    int usuarioSesion() const override { return 3; }
    void SetUp() override
    {
        PersonalTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        for (const auto& [n, ccto] : std::initializer_list<std::pair<int, int>>{{1, 1}, {2, 1}, {5, 2}})
            exec(QStringLiteral("INSERT INTO [CATALOGO EMPLEADOS] (NTRAB, NNOM, NVIGENTE, NNOMI, NCCTO, NDEP) VALUES (?, ?, 1, 1, ?, 1)"),
                 {n, QStringLiteral("PEREZ/LUIS %1").arg(n), ccto});
        exec(QStringLiteral("INSERT INTO [EMPLEADOS SIN BONO] (NTRAB) VALUES (5)")); // outside the user's reach
    }
    QList<long> sinBono()
    {
        QList<long> l;
        nRecordset rs = cnn().open(QStringLiteral("SELECT NTRAB FROM [EMPLEADOS SIN BONO] ORDER BY NTRAB"));
        for (; !rs.eof(); rs.moveNext()) l << long(rs.toLong(QStringLiteral("NTRAB")));
        return l;
    }
};

TEST_P(VentanaBonos, ValuesAreKeptAndComeBack)
{
    {
        VAR_BONOS w;
        w.nText2->setText(150.5);
        w.nText3[0]->setText(10);
        w.nText3[1]->setText(3);
        w.nText3[3]->setText(25);
        w.nCheck1->setValue(true);
        ASSERT_TRUE(w.grabar());
    }
    ConfigEmpresa().Leer(true);
    const BC::Ajustes a = BC::Ajustes::leer();
    EXPECT_DOUBLE_EQ(a.cantidad, 150.5);
    EXPECT_DOUBLE_EQ(a.descuentoError, 10);
    EXPECT_EQ(a.maximoErrores, 3);
    EXPECT_DOUBLE_EQ(a.sabado, 0);
    EXPECT_DOUBLE_EQ(a.domingo, 25);
    EXPECT_TRUE(a.activo);
    VAR_BONOS otra;
    EXPECT_DOUBLE_EQ(otra.nText2->Text().toDouble(), 150.5);
    EXPECT_EQ(otra.nText3[1]->Text().toInt(), 3);
    EXPECT_TRUE(otra.nCheck1->Value());
}

TEST_P(VentanaBonos, TheDialogChangesOnlyTheUsersEmployees)
{
    VAR_BONOS w;
    EXPECT_EQ(w.nGrid1->Rows(), 0) << "employee 5 is not the user's";
    {
        PRO_BONOSEMPLEADOS d;
        ASSERT_EQ(d.nGrid1->Rows(), 2);
        EXPECT_EQ(d.nGrid2->Rows(), 0);
        EXPECT_EQ(d.nGrid1->TextMatrix(1, PRO_BONOSEMPLEADOS::ColCcDp).toString(), QStringLiteral("001 001"));
        d.excluir(1);
        d.excluir(1);
        d.incluir(2); // employee 2 goes back
        d.excluir(0); // no row: nothing moves
        ASSERT_EQ(d.nGrid2->Rows(), 1);
        EXPECT_EQ(d.nGrid2->TextMatrix(1, PRO_BONOSEMPLEADOS::ColEmpleado).toLongLong(), 1);
        ASSERT_TRUE(d.aceptar());
    }
    EXPECT_EQ(sinBono(), (QList<long>{1, 5}));
    w.refill();
    ASSERT_EQ(w.nGrid1->Rows(), 1);
    EXPECT_EQ(w.nGrid1->TextMatrix(1, VAR_BONOS::ColNombre).toString(), QStringLiteral("PEREZ LUIS 1"));
    // Cancelling a dialog changes nothing.
    {
        PRO_BONOSEMPLEADOS d;
        d.incluir(1);
        d.reject();
    }
    EXPECT_EQ(sinBono(), (QList<long>{1, 5}));
}

} // namespace

KV_DB_TEST_SUITE(VentanaBonos);
