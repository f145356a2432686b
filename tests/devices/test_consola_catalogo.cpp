// Adding and modifying clocks from the clock console: the configuration window of the clock's
// kind opens on its key, and the list is reloaded unless the window was cancelled.
#include "DevicesFixture.h"
#include "common/Teclea.h"
#include "controls/nButton.h"
#include "controls/nGrid.h"
#include "controls/nNavigation.h"
#include "controls/nText.h"
#include "devices/VAR_RELOJES.h"
#include "devices/cVentanaReloj.h"

#include <QPushButton>
#include <QTest>

using namespace kvtest;
using namespace kv::devices;

namespace {

class ConsolaCatalogo : public DevicesTest {
protected:
    void SetUp() override
    {
        DevicesTest::SetUp();
        // The window opened by the console is answered here: saved with a new description, or
        // edited and cancelled.
        cVentanaReloj::alMostrar = [this](cVentanaReloj& v) {
            abiertas << QPair<int, int>(v.tipo(), v.clave());
            v.txtDescripcion->setText(descripcion);
            v.txtIp->setText(QStringLiteral("10.9.9.%1").arg(v.clave()));
            if (cancelar) v.Cancelar();
            else v.Aceptar();
        };
    }
    void TearDown() override
    {
        cVentanaReloj::alMostrar = nullptr;
        DevicesTest::TearDown();
    }
    QString descripcionEnLista(VAR_RELOJES& w, int tipo, int clave)
    {
        for (int r = 1; r <= w.consola().Rows(); ++r)
            if (w.consola().TextMatrix(r, 8).toInt() == tipo && w.consola().TextMatrix(r, 2).toInt() == clave)
                return w.consola().TextMatrix(r, 3);
        return QStringLiteral("(no está)");
    }
    QList<QPair<int, int>> abiertas; // kind and key of every window opened
    QString descripcion;
    bool cancelar = false;
};

} // namespace

TEST_P(ConsolaCatalogo, DoubleClickOpensTheWindowOfTheRowKindAndReloadsUnlessCancelled)
{
    reloj(4, 1, QStringLiteral("HP"), QStringLiteral("0|9600||"));
    reloj(2, 5, QStringLiteral("ZK"), datosRed(QStringLiteral("10.1.1.2"), false));
    reloj(9, 6, QStringLiteral("HID"), datosRed(QStringLiteral("10.1.1.9"), false));
    reloj(3, 7, QStringLiteral("BL"), datosRed(QStringLiteral("10.1.1.3"), false));
    reloj(200, 8, QStringLiteral("STA"), datosRed(QStringLiteral("10.1.1.4"), false));
    VAR_RELOJES w;
    ASSERT_EQ(w.consola().Rows(), 5); // ordered by kind: HP, ZK, HID, BL, STA

    struct Caso {
        int fila, tipo, clave;
    };
    const Caso casos[] = {{1, 1, 4}, {2, 5, 2}, {4, 7, 3}, {5, 8, 200}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        abiertas.clear();
        descripcion = QStringLiteral("EDITADO %1").arg(c.tipo);
        w.nGrid_DblClick(c.fila);
        ASSERT_EQ(abiertas.size(), 1);
        EXPECT_EQ(abiertas[0], (QPair<int, int>(c.tipo, c.clave)));
        EXPECT_EQ(descripcionEnLista(w, c.tipo, c.clave), descripcion);
    }
    EXPECT_EQ(w.consola().Rows(), 5);

    // Cancelled: nothing saved and the list is not reloaded (a row added meanwhile stays unseen).
    reloj(5, 5, QStringLiteral("OTRO"), datosRed(QStringLiteral("10.1.1.5"), false));
    cancelar = true;
    descripcion = QStringLiteral("NO GUARDAR");
    w.nGrid_DblClick(2);
    EXPECT_EQ(w.consola().Rows(), 5);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM RELOJES WHERE Rel_Desc = 'NO GUARDAR'")), 0);

    // A kind without a window opens nothing and reloads the list.
    abiertas.clear();
    ASSERT_EQ(w.consola().TextMatrix(3, 8).toInt(), 6);
    w.nGrid_DblClick(3);
    EXPECT_TRUE(abiertas.isEmpty());
    EXPECT_EQ(w.consola().Rows(), 6);

    // "Modificar" acts as a double click on the selected row.
    abiertas.clear();
    cancelar = false;
    descripcion = QStringLiteral("POR COMANDO");
    w.seleccionar(2);
    w.nComando_Click(5);
    ASSERT_EQ(abiertas.size(), 1);
    EXPECT_EQ(abiertas[0], (QPair<int, int>(5, 2)));
    EXPECT_EQ(descripcionEnLista(w, 5, 2), descripcion);
    EXPECT_TRUE(boxes().prompts().isEmpty()) << boxes().prompts().join(QLatin1Char('|')).toStdString();
}

TEST_P(ConsolaCatalogo, AddButtonsOpenANewClockOfTheirKind)
{
    reloj(1, 5, QStringLiteral("ZK"), datosRed(QStringLiteral("10.1.1.1"), false));
    reloj(7, 8, QStringLiteral("STA"), datosRed(QStringLiteral("10.1.1.7"), false));
    VAR_RELOJES w;
    ASSERT_EQ(w.nAgregar.size(), 4);
    EXPECT_EQ(w.nAgregar[0]->text(), QStringLiteral("Agregar Bionet o Zk"));
    EXPECT_EQ(w.nAgregar[3]->text(), QStringLiteral("Agregar STA2"));

    // Each button: its kind, the next free key of that kind, the new clock listed.
    struct Caso {
        int boton, tipo, clave;
    };
    const Caso casos[] = {{0, 5, 2}, {1, 1, 1}, {2, 7, 1}, {3, 8, 8}};
    int filas = w.consola().Rows();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.boton);
        abiertas.clear();
        descripcion = QStringLiteral("NUEVO %1").arg(c.boton);
        w.nAgregar[c.boton]->click();
        ASSERT_EQ(abiertas.size(), 1);
        EXPECT_EQ(abiertas[0], (QPair<int, int>(c.tipo, c.clave)));
        EXPECT_EQ(w.consola().Rows(), ++filas);
        EXPECT_EQ(descripcionEnLista(w, c.tipo, c.clave), descripcion);
    }

    // Cancelled: no clock added.
    cancelar = true;
    w.nAgregar[1]->click();
    EXPECT_EQ(w.consola().Rows(), filas);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM RELOJES")), filas);
}

TEST_P(ConsolaCatalogo, GridHeadingsNameTheColumnsAndRowsAreTheClocks)
{
    reloj(1, 5, QStringLiteral("ZK"), datosRed(QStringLiteral("10.1.1.1"), false));
    reloj(7, 8, QStringLiteral("STA"), datosRed(QStringLiteral("10.1.1.7"), false));
    VAR_RELOJES w;
    auto* grid = w.findChild<nGrid*>();
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->Cols(), 11);
    EXPECT_EQ(grid->HeaderLines(), 2);
    const char* const headings[] = {"Tipo",     "Clave",   "Descripción", "Tipo conexión",     "Dirección IP",
                                    "Multimedia", "Datos", "TipoRel",     "Usar para|comedor", "Borrar registros|después de leer",
                                    "SQLData"};
    for (int c = 1; c <= 11; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(grid->ColHeader(c), QString::fromUtf8(headings[c - 1]));
        EXPECT_EQ(grid->ColVisible(c), c != 7 && c != 8 && c != 11);
    }
    ASSERT_EQ(grid->Rows(), 2);
    EXPECT_EQ(grid->TextMatrix(1, 3).toString(), w.consola().TextMatrix(1, 3));
    EXPECT_EQ(grid->TextMatrix(2, 3).toString(), w.consola().TextMatrix(2, 3));
}

// The clock list is left by Tab like any control: Tab from it goes on through the window's
// buttons ("Iniciar" among them) and comes round to it again; Shift+Tab leaves it backwards.
TEST_P(ConsolaCatalogo, TabLeavesTheClockListForTheWindowsButtons)
{
    reloj(1, 5, QStringLiteral("ZK"), datosRed(QStringLiteral("10.1.1.1"), false));
    reloj(7, 8, QStringLiteral("STA"), datosRed(QStringLiteral("10.1.1.7"), false));
    VAR_RELOJES w;
    w.show();
    auto* grid = w.findChild<nGrid*>();
    ASSERT_TRUE(kvtest::vaARenglon(grid, 2));
    QTest::keyClick(kvtest::foco(), Qt::Key_Tab);
    ASSERT_FALSE(kvtest::enFoco(grid)) << "Tab stays in the clock list";
    EXPECT_TRUE(qobject_cast<QAbstractButton*>(kvtest::foco()) || qobject_cast<nButton*>(kvtest::foco()))
        << kvtest::foco()->metaObject()->className();
    bool iniciar = false;
    int tabs = 1;
    for (; tabs < 200 && !kvtest::enFoco(grid); ++tabs) {
        iniciar = iniciar || kvtest::foco() == w.btnAccion[0];
        QTest::keyClick(kvtest::foco(), Qt::Key_Tab);
    }
    EXPECT_TRUE(kvtest::enFoco(grid)) << "the walk comes round to the list";
    EXPECT_TRUE(iniciar) << "\"Iniciar\" reached by Tab";
    EXPECT_EQ(grid->Row(), 2);
    // backwards onto the button strip, whose buttons Tab then walks before the list again
    QTest::keyClick(kvtest::foco(), Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_TRUE(qobject_cast<nNavigation*>(kvtest::foco())) << kvtest::foco()->metaObject()->className();
    for (int i = 0; i < 5 && !kvtest::enFoco(grid); ++i) QTest::keyClick(kvtest::foco(), Qt::Key_Tab);
    EXPECT_TRUE(kvtest::enFoco(grid));
}

KV_DB_TEST_SUITE(ConsolaCatalogo);
