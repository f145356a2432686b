// The clock console's per-clock title and the state of its buttons around a command.
#include "DevicesFixture.h"
#include "common/Foto.h"
#include "controls/nGrid.h"
#include "core/MsgBox.h"
#include "devices/VAR_RELOJES.h"

#include <QLabel>
#include <QPushButton>

using namespace kvtest;
using namespace kv::devices;

namespace {

class ConsolaEtiqueta : public DevicesTest {
protected:
    static QPushButton* boton(VAR_RELOJES& w, const char* texto)
    {
        for (QPushButton* b : w.findChildren<QPushButton*>())
            if (b->text() == QString::fromUtf8(texto)) return b;
        ADD_FAILURE() << "no button " << texto;
        return nullptr;
    }
    // The per-clock buttons that any clock with a key enables, whatever its kind.
    static QList<bool> porReloj(VAR_RELOJES& w)
    {
        QList<bool> on;
        for (const char* t : {"Consultar hora del reloj", "Actualizar hora", "Borrar", "Modificar", "Recolectar registros",
                              "Reiniciar Reloj"})
            on << boton(w, t)->isEnabled();
        return on;
    }
    // The grid or the inner view it hands the focus to.
    static bool enLaLista(QWidget* grid, QWidget* focus) { return focus && (focus == grid || grid->isAncestorOf(focus)); }
    static const inline QString kSinReloj = QStringLiteral("Seleccione un reloj para realizar los siguientes procesos.");
};

} // namespace

// The title follows the selected row, which is the row the list highlights, and with the last
// clock deleted it asks for a clock again.
TEST_P(ConsolaEtiqueta, TitleNamesTheSelectedClockAndAsksForOneWhenNoneIsLeft)
{
    {
        VAR_RELOJES vacia;
        EXPECT_EQ(vacia.Label3->text(), kSinReloj);
        EXPECT_EQ(porReloj(vacia), QList<bool>(6, false));
        vacia.nComando_Click(0);
        EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("No hay relojes en el catálogo.")});
    }

    reloj(4, 5, QStringLiteral("ENTRADA NORTE"), datosRed(QStringLiteral("10.4.7.1"), false));
    reloj(2, 8, QStringLiteral("PLANTA"), datosRed(QStringLiteral("10.4.7.2"), false));
    VAR_RELOJES w;
    w.resize(1366, 768);
    w.show();
    auto* grid = w.findChild<nGrid*>();
    ASSERT_TRUE(grid);
    ASSERT_EQ(w.filaActual(), 2); // the list ends on the last clock
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(w.Label3->text(), QStringLiteral("Procesos exclusivos del reloj : STA-2 - PLANTA"));
    kvtest::foto(QStringLiteral("VAR_RELOJES"), &w);
    long fila = 1;
    emit grid->Click(fila); // a click on the first row
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(w.Label3->text(), QStringLiteral("Procesos exclusivos del reloj : Bionet - ENTRADA NORTE"));

    // While the delete asks, the buttons are off; afterwards the remaining row enables them again.
    QList<QList<bool>> alPreguntar;
    kv::setMsgBoxAnswerer([&](const QString&, int, const QString&) {
        alPreguntar << porReloj(w);
        return int(kv::vbYes);
    });
    w.nComando_Click(2);
    ASSERT_EQ(alPreguntar.size(), 1);
    EXPECT_EQ(alPreguntar.first(), QList<bool>(6, false));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM RELOJES")), 1);
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(w.Label3->text(), QStringLiteral("Procesos exclusivos del reloj : STA-2 - PLANTA"));
    EXPECT_EQ(porReloj(w), QList<bool>(6, true));

    w.nComando_Click(2);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM RELOJES")), 0);
    EXPECT_EQ(w.Label3->text(), kSinReloj);
    EXPECT_EQ(porReloj(w), QList<bool>(6, false));
    kv::setMsgBoxAnswerer(nullptr);
}

// A connected command holds the clock: buttons off and the console busy until the clock is
// released; then the row's buttons come back and the grid has the focus. A clock that does not
// answer never locks them.
TEST_P(ConsolaEtiqueta, ConnectedCommandLocksTheButtonsUntilTheClockIsReleased)
{
    auto c = SimClockNet::add(QStringLiteral("10.4.8.1"));
    reloj(1, 5, QStringLiteral("ZK"), datosRed(QStringLiteral("10.4.8.1"), false));
    reloj(2, 5, QStringLiteral("MUDO"), datosRed(QStringLiteral("10.4.8.2"), false));
    VAR_RELOJES w;
    w.show();
    auto* grid = w.findChild<nGrid*>();
    ASSERT_TRUE(grid);
    w.seleccionar(1);
    boton(w, "Borrar")->setFocus();
    ASSERT_FALSE(enLaLista(grid, w.focusWidget()));

    QList<bool> durante;
    bool ocupado = false, conectado = false;
    w.pedirDesfase = [&](double& h) {
        durante = porReloj(w);
        ocupado = w.consola().m_bOcupado;
        conectado = c->connected;
        h = 0;
        return true;
    };
    w.nComando_Click(1);
    EXPECT_EQ(durante, QList<bool>(6, false));
    EXPECT_TRUE(ocupado);
    EXPECT_TRUE(conectado);
    EXPECT_FALSE(c->connected);
    EXPECT_FALSE(w.consola().m_bOcupado);
    EXPECT_EQ(porReloj(w), QList<bool>(6, true));
    EXPECT_TRUE(enLaLista(grid, w.focusWidget()));
    EXPECT_EQ(w.Label3->text(), QStringLiteral("Procesos exclusivos del reloj : Bionet - ZK"));

    // Reading the time: the answer stays on screen and the buttons are on again.
    const auto respuesta = [&w] {
        for (QLabel* l : w.findChildren<QLabel*>())
            if (l->text().startsWith(QLatin1String("  ")) && l->text().contains(QLatin1Char('/'))) return l->text();
        return QString();
    };
    w.nComando_Click(0);
    EXPECT_FALSE(respuesta().isEmpty());
    EXPECT_EQ(porReloj(w), QList<bool>(6, true));

    // The silent clock: "Error!", nothing locked, nothing left busy.
    w.seleccionar(2);
    boton(w, "Borrar")->setFocus();
    w.nComando_Click(0);
    bool error = false;
    for (QLabel* l : w.findChildren<QLabel*>()) error = error || l->text() == QLatin1String("Error!");
    EXPECT_TRUE(error);
    EXPECT_EQ(porReloj(w), QList<bool>(6, true));
    EXPECT_FALSE(w.consola().m_bOcupado);
    EXPECT_TRUE(enLaLista(grid, w.focusWidget()));
}

KV_DB_TEST_SUITE(ConsolaEtiqueta);
