// Money typed with its cents into the employee windows, offscreen on both engines: the box shows
// both decimals and the value the window keeps or hands on is the one typed, not cut to a decimal.
#include "SeleccionFixture.h"
#include "controls/nText.h"
#include "core/RutinasAsistencia.h"
#include "core/tConfigEmpresa.h"
#include "personnel/BonoCalidad.h"
#include "personnel/ES_REINGRESOS.h"
#include "personnel/VAR_BONOS.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <functional>
#include <memory>

namespace {

using kv::personnel::ES_REINGRESOS;
using kv::personnel::VAR_BONOS;
namespace BC = kv::personnel::BonoCalidad;

class ImportesVentanas : public kvtest::PersonalTest {
protected:
    void TearDown() override
    {
        // SALMIN is blanked after every test, so an amount left there by one run is not what the
        // next one starts from.
        RutinasAsistencia::RegisterPut(QStringLiteral("SALMIN"), QString());
        PersonalTest::TearDown();
    }
};

// The pointer to member picks the setting, so one helper serves the four VAR_BONOS rows. The
// company settings are read again before the bonus ones, so the figure compared comes from the
// settings and not from the window's box.
double bono(double BC::Ajustes::*campo)
{
    ConfigEmpresa().Leer(true);
    return BC::Ajustes::leer().*campo;
}

TEST_P(ImportesVentanas, ImporteTecleadoConservaSusCentavos)
{
    // Each row builds its own window and casts the QWidget back to that same type; a row whose
    // crear and casts name different classes would be undefined behaviour.
    const struct {
        const char* ventana;
        std::function<QWidget*()> crear;
        std::function<nText*(QWidget*)> campo;
        const char* tecleado;
        std::function<double(QWidget*)> guardado;
    } casos[] = {
        {"VAR_BONOS Cantidad", [] { return new VAR_BONOS; }, [](QWidget* w) { return static_cast<VAR_BONOS*>(w)->nText2; }, "1250.75",
         [](QWidget*) { return bono(&BC::Ajustes::cantidad); }},
        {"VAR_BONOS Descuento por error", [] { return new VAR_BONOS; },
         [](QWidget* w) { return static_cast<VAR_BONOS*>(w)->nText3[0]; }, "12.35", [](QWidget*) { return bono(&BC::Ajustes::descuentoError); }},
        {"VAR_BONOS Si trabaja el Sábado", [] { return new VAR_BONOS; },
         [](QWidget* w) { return static_cast<VAR_BONOS*>(w)->nText3[2]; }, "80.05", [](QWidget*) { return bono(&BC::Ajustes::sabado); }},
        {"VAR_BONOS Si trabaja el Domingo", [] { return new VAR_BONOS; },
         [](QWidget* w) { return static_cast<VAR_BONOS*>(w)->nText3[3]; }, "99.99", [](QWidget*) { return bono(&BC::Ajustes::domingo); }},
        {"ES_REINGRESOS Salario mínimo", [] { return new ES_REINGRESOS; },
         [](QWidget* w) { return static_cast<ES_REINGRESOS*>(w)->nText1[1]; }, "278.83",
         [](QWidget* w) { return static_cast<ES_REINGRESOS*>(w)->opciones().salarioMinimo.toDouble(); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ventana);
        std::unique_ptr<QWidget> w(c.crear());
        w->show();
        QApplication::setActiveWindow(w.get());
        // Keyboard focus is only given inside an active window, so the wait comes before setFocus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        nText* t = c.campo(w.get());
        t->setFocus();
        QTRY_VERIFY(QApplication::focusWidget() == t->editBox());
        // With the old content selected, the first key replaces it instead of being added to it.
        t->editBox()->selectAll();
        QTest::keyClicks(t->editBox(), QString::fromLatin1(c.tecleado));
        // Tab takes the focus out of the box, and both checks wait until it has gone.
        QTest::keyClick(t->editBox(), Qt::Key_Tab);
        QTRY_VERIFY(!t->editBox()->hasFocus());
        // Thousands commas are dropped before comparing, so 1,250.75 and 1250.75 both match the
        // typed text.
        EXPECT_EQ(t->FormatText().remove(QLatin1Char(',')), QString::fromLatin1(c.tecleado));
        EXPECT_DOUBLE_EQ(c.guardado(w.get()), QString::fromLatin1(c.tecleado).toDouble());
    }
}

} // namespace

KV_DB_TEST_SUITE(ImportesVentanas);
