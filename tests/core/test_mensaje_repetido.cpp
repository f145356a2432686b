/*
 * Checks a warning that can repeat many times in a run and that the user can silence with a tick.
 * SendErrMsg takes the mode by reference, and a ticked answer changes it so that later calls with
 * the same variable show nothing. The first tests replace the screen with an answerer, which is
 * global and has to be removed before the test that needs none. The last two work the window
 * itself, its answer and its layout.
 */
#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nLabel.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/UT_FORMAMENSAJE.h"

#include <QFontMetrics>
#include <QTimer>
#include <gtest/gtest.h>

namespace mensajeRep {

struct Caja {
    QString texto;
    int flags;
    QString titulo;
};

// Answers every box with the given answer and keeps what was shown.
struct Respuestas {
    QList<Caja> cajas;
    explicit Respuestas(int respuesta)
    {
        // The answerer keeps a pointer to this object, so the object must stay in place until its
        // destructor removes it.
        kv::setMsgBoxAnswerer([this, respuesta](const QString& p, int f, const QString& t) {
            cajas.append({p, f, t});
            return respuesta;
        });
    }
    ~Respuestas() { kv::setMsgBoxAnswerer(nullptr); }
};

const QString kAviso = QStringLiteral("No ha inicializado la variable de la función SendErrMsg.");

} // namespace mensajeRep

using mensajeRep::Respuestas;
using mensajeRep::kAviso;

TEST(SendErrMsg, ModeDecidesWhatIsShownAndTheTickSilences)
{
    // Mode 1 shows the text with the tick box and mode 2 shows nothing; the other modes tried show
    // kAviso without the box. Only the ticked answer in mode 1 changes the mode, to 2.
    struct Caso {
        int modo;
        int respuesta;
        int modoDespues;
        QString mostrado; // "" nothing shown
        bool conCasilla;
    };
    const QString texto = QStringLiteral("El empleado 17 no tiene turno asignado y será ignorado");
    const Caso casos[] = {
        {1, kv::vbOK, 1, texto, true},
        {1, kv::vbNoMostrar, 2, texto, true},
        {2, kv::vbNoMostrar, 2, QString(), false},
        {0, kv::vbOK, 0, kAviso, false},
        {3, kv::vbOK, 3, kAviso, false},
        {-1, kv::vbOK, -1, kAviso, false},
    };
    for (const Caso& c : casos) {
        // Made anew for each row, so cajas starts empty and the answerer is removed even when the
        // row ends early.
        Respuestas r(c.respuesta);
        int modo = c.modo;
        EXPECT_FALSE(RutinasAsistencia::SendErrMsg(QStringLiteral("  ") + texto + QStringLiteral("\n"), modo));
        EXPECT_EQ(modo, c.modoDespues) << "mode " << c.modo;
        if (c.mostrado.isEmpty()) {
            EXPECT_TRUE(r.cajas.isEmpty()) << "mode " << c.modo;
            continue;
        }
        ASSERT_EQ(r.cajas.size(), 1) << "mode " << c.modo;
        EXPECT_EQ(r.cajas[0].texto, c.mostrado) << "the text is trimmed";
        EXPECT_EQ(bool(r.cajas[0].flags & kv::vbCasillaNoMostrar), c.conCasilla) << "mode " << c.modo;
        if (c.conCasilla) {
            EXPECT_EQ(r.cajas[0].titulo, QStringLiteral("Kronvale"));
        }
    }
}

TEST(SendErrMsg, ATickInARunSilencesTheRestOfIt)
{
    int vistas = 0;
    kv::setMsgBoxAnswerer([&](const QString&, int, const QString&) {
        // The first box is accepted and the mode stays 1; the second is ticked and sets it to 2,
        // so the other three calls show nothing and vistas stays at 2.
        return ++vistas == 2 ? kv::vbNoMostrar : kv::vbOK;
    });
    int modo = 1;
    for (int i = 0; i < 5; ++i) RutinasAsistencia::SendErrMsg(QStringLiteral("Empleado %1").arg(i), modo);
    // Removed before returning, since the answerer refers to the local vistas.
    kv::setMsgBoxAnswerer(nullptr);
    EXPECT_EQ(vistas, 2);
    EXPECT_EQ(modo, 2);
}

TEST(SendErrMsg, WithoutAScreenNorAnswererNothingWaitsAndTheModeStays)
{
    // Both conditions must hold first: with an answerer or a screen the warning could be shown and
    // answered.
    ASSERT_FALSE(kv::hasMsgBoxAnswerer());
    ASSERT_FALSE(kv::hayPantalla());
    int modo = 1;
    RutinasAsistencia::SendErrMsg(QStringLiteral("aviso"), modo);
    EXPECT_EQ(modo, 1) << "an unseen window was not ticked";
}

TEST(UT_FORMAMENSAJE, TheTickIsTheAnswerAndTheAcceptButtonClosesIt)
{
    for (const bool marcar : {false, true}) {
        UT_FORMAMENSAJE w(QStringLiteral("  Hola  "));
        EXPECT_TRUE(w.isModal());
        EXPECT_EQ(w.mensaje()->Caption(), QStringLiteral("Hola"));
        EXPECT_EQ(w.casilla()->Caption(), QStringLiteral("No volver a mostrar este mensaje"));
        EXPECT_FALSE(w.noMostrar()) << "the box starts unticked";
        // exec blocks, so the tick and the click are scheduled beforehand and run inside its event
        // loop.
        QTimer::singleShot(0, &w, [&] {
            if (marcar) w.casilla()->setValue(true);
            emit w.aceptar()->Click();
        });
        EXPECT_EQ(w.exec(), QDialog::Accepted);
        EXPECT_EQ(w.noMostrar(), marcar);
    }
}

TEST(UT_FORMAMENSAJE, CaptionsAndALongTextFitWithoutOverlap)
{
    const QString largo = QStringLiteral("No se encontró en el catálogo la incidencia número 123, capturada el "
                                         "Lunes 05-Ene-26 al empleado 123456 del departamento de producción");
    UT_FORMAMENSAJE w(largo);
    const QFontMetrics fc(w.casilla()->font());
    EXPECT_LE(fc.horizontalAdvance(w.casilla()->Caption()), w.casilla()->width() - 21);
    nLabel* l = w.mensaje();
    // Measures the height the wrapped text needs at the label's width less 4 pixels; 10000 is just
    // a height large enough not to limit it.
    const QRect hace = l->fontMetrics().boundingRect(QRect(0, 0, l->width() - 4, 10000), Qt::TextWordWrap, largo);
    EXPECT_LE(hace.height(), l->height());
    const QList<QWidget*> controles{l, w.casilla(), w.aceptar()};
    for (int i = 0; i < controles.size(); ++i) {
        EXPECT_GT(controles[i]->width(), 0);
        EXPECT_TRUE(w.rect().contains(controles[i]->geometry())) << i;
        // Starting at i + 1 compares each pair once and no control with itself.
        for (int j = i + 1; j < controles.size(); ++j)
            EXPECT_FALSE(controles[i]->geometry().intersects(controles[j]->geometry())) << i << " " << j;
    }
}
