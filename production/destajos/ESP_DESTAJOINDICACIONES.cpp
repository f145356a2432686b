#include "production/destajos/ESP_DESTAJOINDICACIONES.h"

#include "controls/nButton.h"
#include "controls/nGrid.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "core/RutinasAsistencia.h"
#include "core/SqlEjecuta.h"
#include "core/mEngine.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "core/ui/Constructor.h"
#include "production/destajos/Destajos.h"

namespace dj = kv::production::destajos;

ESP_DESTAJOINDICACIONES::ESP_DESTAJOINDICACIONES(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ESP_DESTAJOINDICACIONES"));
    setWindowTitle(QStringLiteral("Indicaciones de proceso"));
    ui::Constructor b(this);
    lblCaption = b.etiqueta(this, {"lblCaption", "Indicaciones de proceso", 120, 120, 5000});
    nText2 = b.texto(this, {"nText2", nText::ComboList, "Tipo de período", 1500, 120, 500, 4000});
    nText1_0 = b.texto(this, {"nText1", nText::numeros, "No. período", 1500, 120, 900, 2400, 3});
    nText1_0->setProperty("Index", 0);
    nGrid1 = b.rejilla(this, QStringLiteral("nGrid1"), 120, 1300, 5600, 2800,
                       {{QStringLiteral("No."), 30}, {QStringLiteral("Descripción"), 300}, {QStringLiteral("tipo"), 0}, {QStringLiteral("mes"), 0}});
    nGrid1->setAllowEdit(false);
    nGrid1->setAllowInsert(false);
    nGrid1->setAllowDelete(false);
    nGrid1->setAllowSort(false);
    nText1_3 = b.texto(this, {"nText1", nText::Alfabetico, "Descripción", 1500, 120, 4250, 5600, 40});
    nText1_3->setProperty("Index", 3);
    nButton1_0 = b.boton(this, {"nButton1", "Aceptar", 3000, 4700, 1300, 360});
    nButton1_2 = b.boton(this, {"nButton1", "Cerrar", 4420, 4700, 1300, 360});
    b.terminar();

    for (int n = 1; n <= 5; ++n)
        if (ConfigEmpresa().ITPTIP(n) == QLatin1String("S")) nText2->AddItem(RutinasAsistencia::NumPer2Str(n), n, n);
    const dj::Eleccion e = dj::eleccion(Usuario().USER_ID);
    nText2->setText(e.tipo);
    nText1_0->setText(e.periodo);
    fillGrid(nText2->Text().toInt(), e.periodo);
    if (e.periodo == 0) {
        nText1_3->setEnabledProperty(false);
        nButton1_0->setEnabled(false);
    }
    SetInfo();

    connect(nText2, &nText::Click, this, [this] { fillGrid(nText2->Text().toInt(), 0); });
    connect(nGrid1, &nGrid::Click, this, [this](long& r) { nGrid1_Click(r); });
    connect(nText1_0, &nText::Validar, this, [this](QVariant&, bool&) { QMetaObject::invokeMethod(this, [this] { SetInfo(); }, Qt::QueuedConnection); });
    connect(nText1_0, &nText::Click, this, &ESP_DESTAJOINDICACIONES::SetInfo);
    connect(nText1_3, &nText::Modificado, this, [this] { nButton1_0->setEnabled(true); });
    connect(nButton1_0, &nButton::Click, this, [this] { aceptar(); });
    connect(nButton1_2, &nButton::Click, this, &QDialog::reject);
}

void ESP_DESTAJOINDICACIONES::fillGrid(int tipo, int periodo)
{
    nGrid1->setReDraw(false);
    nGrid1->Clear();
    long n = 0;
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT IPNO, IPNOM, IPTIPO, IPMES FROM [CATALOGO PERIODOS] WHERE IPTIPO = ? ORDER BY IPNO"),
                                   {tipo}, kv::sql::Donde(QStringLiteral("APL_INDICACIONES"), QStringLiteral("fillGrid")));
    QList<QVariantList> filas;
    for (; rs.ok() && !rs.eof() && filas.size() < 100; rs.moveNext())
        filas.append({rs.value(0), rs.value(1), rs.value(2), rs.value(3)});
    nGrid1->setRows(filas.size() + 1);
    for (const QVariantList& f : filas) {
        ++n;
        for (int c = 0; c < 4; ++c) nGrid1->setTextMatrix(n, c + 1, f[c]);
    }
    nGrid1->setReDraw(true);
    if (periodo > 0 && periodo <= nGrid1->Rows()) nGrid1->setRow(periodo);
    nGrid1->Refresh();
}

void ESP_DESTAJOINDICACIONES::SetInfo()
{
    const long p = nText1_0->Text().toLongLong();
    bool hallado = false;
    for (long r = 1; r <= nGrid1->Rows(); ++r)
        if (p > 0 && nGrid1->TextMatrix(r, 1).toLongLong() == p) {
            nText1_3->setText(nGrid1->TextMatrix(r, 2));
            hallado = true;
        }
    nButton1_0->setEnabled(hallado);
}

void ESP_DESTAJOINDICACIONES::nGrid1_Click(long row)
{
    const long p = nGrid1->TextMatrix(row, 1).toLongLong();
    if (p <= 0) return;
    nText1_0->setText(qlonglong(p));
    SetInfo();
}

bool ESP_DESTAJOINDICACIONES::aceptar()
{
    const int periodo = nText1_0->Text().toInt();
    if (periodo == 0) return false;
    if (!dj::aceptarPeriodo(Usuario().USER_ID, nText2->Text().toInt(), periodo, nText1_3->Text().toString())) return false;
    // A weekly capture open now reopens with the new period.
    mEngine::CerrarTodaslasFormas();
    accept();
    return true;
}
