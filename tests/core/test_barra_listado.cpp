// The print bar of listing windows: the bar while a listing runs, cancel, back, and a close
// asked for in the middle of a listing.
#include "controls/nNavigation.h"
#include "core/sPrinter.h"
#include "core/ui/BarraListado.h"

#include <QCloseEvent>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

class VentanaListado : public QWidget {
public:
    VentanaListado() : bar(new nNavigation(this)) { bar->setStyle(Print_Back); }
    nNavigation* bar;
    int cierres = 0;

protected:
    void closeEvent(QCloseEvent* e) override
    {
        ++cierres;
        ui::cierraListado(this, bar, e);
    }
};

} // namespace

TEST(BarraListado, PrintRunsWithCancelOnlyAndComesBack)
{
    VentanaListado w;
    w.show();
    int corridas = 0;
    int estiloDurante = -1;
    bool cerroDurante = true;
    ui::botonListado(&w, w.bar, NavPrint, [&] {
        ++corridas;
        estiloDurante = w.bar->Style();
        EXPECT_TRUE(ui::listadoEnCurso(w.bar));
        // a second print while this one runs starts nothing
        ui::botonListado(&w, w.bar, NavPrint, [&] { ++corridas; });
        // closing the window mid-listing cancels the listing and keeps the window
        kv::printer().setCancelado(false);
        cerroDurante = w.close();
        EXPECT_TRUE(kv::printer().Cancelado());
    });
    EXPECT_EQ(corridas, 1);
    EXPECT_EQ(estiloDurante, int(Cancel_Only));
    EXPECT_FALSE(cerroDurante);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.bar->Style(), int(Print_Back));
    EXPECT_FALSE(ui::listadoEnCurso(w.bar));
    // once the listing ended the window closes
    EXPECT_TRUE(w.close());
    EXPECT_FALSE(w.isVisible());
}

TEST(BarraListado, EachButtonDoesItsOwnThing)
{
    struct Caso {
        const char* nombre;
        int boton;
        bool listo;
        int corridas;
        bool cancelado;
        bool visible;
    };
    const Caso casos[] = {
        {"print when ready runs the listing", NavPrint, true, 1, false, true},
        {"print when not ready runs nothing", NavPrint, false, 0, false, true},
        {"cancel stops the printer", navcancel, true, 0, true, true},
        {"back closes the window", navback, true, 0, false, false},
        {"another button does nothing", NavOK, true, 0, false, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        VentanaListado w;
        w.show();
        kv::printer().setCancelado(false);
        int corridas = 0;
        int preguntas = 0;
        ui::botonListado(
            &w, w.bar, c.boton, [&] { ++corridas; },
            [&] {
                ++preguntas;
                EXPECT_EQ(w.bar->Style(), int(Print_Back)) << "asked before the bar changes";
                return c.listo;
            });
        EXPECT_EQ(corridas, c.corridas);
        EXPECT_EQ(preguntas, c.boton == NavPrint ? 1 : 0);
        EXPECT_EQ(kv::printer().Cancelado(), c.cancelado);
        EXPECT_EQ(w.isVisible(), c.visible);
        EXPECT_EQ(w.bar->Style(), int(Print_Back));
    }
    kv::printer().setCancelado(false);
}

TEST(BarraListado, OwnCancelFlagTakesThePrintersPlace)
{
    // A listing that watches its own flag: cancel and a close mid-listing raise that flag, and
    // leave the printer's alone.
    VentanaListado w;
    w.show();
    kv::printer().setCancelado(false);
    int cancelaciones = 0;
    const auto cancela = [&] { ++cancelaciones; };
    ui::botonListado(&w, w.bar, navcancel, [] {}, {}, cancela);
    EXPECT_EQ(cancelaciones, 1);
    bool cerroDurante = true;
    ui::botonListado(
        &w, w.bar, NavPrint,
        [&] {
            QCloseEvent e;
            ui::cierraListado(&w, w.bar, &e, cancela);
            cerroDurante = e.isAccepted();
        },
        {}, cancela);
    EXPECT_FALSE(cerroDurante);
    EXPECT_EQ(cancelaciones, 2);
    EXPECT_FALSE(kv::printer().Cancelado());
    EXPECT_TRUE(w.isVisible());
}
