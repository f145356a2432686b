#include "maintenance/VAR_PARAMETROS.h"

#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nFrame.h"
#include "controls/nTabStrip.h"
#include "controls/nText.h"
#include "core/mFormas.h"
#include "core/tConfigEmpresa.h"
#include "core/ui/Constructor.h"
#include "maintenance/ParametrosSistema.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>

namespace varparametros {
namespace par = kv::maintenance::parametros;

// The room a box keeps for its value, in twips, by kind.
int anchoValor(par::Tipo t)
{
    switch (t) {
    case par::Tipo::Concepto:
    case par::Tipo::Incidencia: return 1100;
    case par::Tipo::Entero:
    case par::Tipo::Hora: return 900;
    case par::Tipo::Importe: return 1200;
    case par::Tipo::Seleccion: return 2000;
    case par::Tipo::Lista: return 10500; // the widest a list gets; see alinear
    case par::Tipo::Texto:
    case par::Tipo::Archivo:
    case par::Tipo::Carpeta: return 6600;
    case par::Tipo::Casilla: break;
    }
    return 0;
}

// The boxes of one column show their values one under the other: each caption as wide as the
// widest of them, and every caption whole.
void alinear(const QList<nText*>& cajas)
{
    int caption = 0;
    for (nText* t : cajas) caption = std::max(caption, t->fontMetrics().horizontalAdvance(t->Caption()) + 12);
    for (nText* t : cajas) {
        const par::Parametro* p = par::Buscar(t->property("Parametro").toString());
        int valor = ui::px(anchoValor(p->tipo));
        if (p->tipo == par::Tipo::Lista) {
            // A list of short items stays narrow, so it does not push the tab's other columns out.
            int items = 0;
            for (const auto& o : p->opciones) items = std::max(items, t->fontMetrics().horizontalAdvance(o.first));
            valor = std::min(valor, items + ui::px(600));
        }
        t->setCaptionWidth(caption * 15);
        t->setFixedWidth(caption + valor);
    }
}

int edicion(par::Tipo t)
{
    switch (t) {
    case par::Tipo::Concepto:
    case par::Tipo::Incidencia: return nText::Catalogos;
    case par::Tipo::Entero:
    case par::Tipo::Importe: return nText::numeros;
    case par::Tipo::Hora: return nText::hora;
    case par::Tipo::Seleccion: return nText::Seleccion;
    case par::Tipo::Lista: return nText::ComboList;
    case par::Tipo::Archivo: return nText::ArchivoGrabar;
    case par::Tipo::Carpeta: return nText::Directorio;
    case par::Tipo::Texto:
    case par::Tipo::Casilla: break;
    }
    return nText::Alfabetico;
}
} // namespace varparametros

using namespace varparametros;

VAR_PARAMETROS::VAR_PARAMETROS(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("VAR_PARAMETROS"));
    setWindowTitle(par::kTitulo);
    setModal(true);
    ui::Constructor b(this);

    const auto crear = [&](QWidget* padre, const par::Parametro& p) -> QWidget* {
        if (p.tipo == par::Tipo::Casilla) return b.casilla(padre, {QStringLiteral("chk") + p.id, p.caption});
        nText* t = b.texto(padre, {QStringLiteral("txt") + p.id, edicion(p.tipo), p.caption, 0, 0, 0, 0, double(p.largo)});
        t->setProperty("Parametro", p.id);
        if (p.tipo == par::Tipo::Concepto) t->setCatalogo(QStringLiteral("CONCEPTOS"));
        if (p.tipo == par::Tipo::Incidencia) t->setCatalogo(QStringLiteral("MOVIMIENTOS"));
        if (p.tipo == par::Tipo::Importe) t->setMaxLength(7.2);
        if (p.tipo == par::Tipo::Archivo) t->setDialogFilter(p.filtro);
        return t;
    };

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(8, mFormas::kCaptionHeight + 6, 8, 8);
    // Above the tabs, what no tab holds: the payroll year.
    QList<QList<nText*>> columnas; // the boxes of each column, to line their captions up
    columnas.append(QList<nText*>());
    auto* arriba = new QHBoxLayout;
    for (const par::Parametro& p : par::Todos()) {
        if (p.pestana != par::kGeneral || !par::Visible(p)) continue;
        QWidget* c = crear(this, p);
        m_controles[p.id] = c;
        if (auto* t = qobject_cast<nText*>(c)) columnas.last() << t;
        arriba->addWidget(c);
    }
    arriba->addStretch();
    lay->addLayout(arriba);

    nTabStrip1 = b.pestanas(this, QStringLiteral("nTabStrip1"), 0, 0, 0, 0, par::Pestanas());
    connect(nTabStrip1, &nTabStrip::ResizeEvent, nTabStrip1, &nTabStrip::Resize);
    QList<nFrame*> paginas;
    for (int i = 0; i < par::Pestanas().size(); ++i) {
        nFrame* pagina = b.pagina(nTabStrip1, i + 1, QStringLiteral("Frame1(%1)").arg(i));
        paginas << pagina;
        auto* g = new QGridLayout(pagina);
        g->setContentsMargins(8, 8, 8, 8);
        g->setHorizontalSpacing(18);
        QHash<int, int> filas; // the next row of each column
        QHash<int, QList<nText*>> cajas;
        int ultima = 0;
        for (const par::Parametro& p : par::Todos()) {
            if (p.pestana != par::Pestanas()[i] || !par::Visible(p)) continue;
            QWidget* c = crear(pagina, p);
            m_controles[p.id] = c;
            if (auto* t = qobject_cast<nText*>(c)) cajas[p.columna] << t;
            const int fila = filas[p.columna]++;
            g->addWidget(c, fila, p.columna, qobject_cast<nText*>(c) ? Qt::AlignLeft : Qt::Alignment());
            ultima = std::max(ultima, fila + 1);
        }
        for (const QList<nText*>& l : std::as_const(cajas)) columnas << l;
        g->setRowStretch(ultima, 1);
        g->setColumnStretch(g->columnCount(), 1);
    }
    lay->addWidget(nTabStrip1, 1);

    cmdAceptar = b.boton(this, {QStringLiteral("cmdAceptar"), QStringLiteral("&Aceptar"), 0, 0, 1300});
    cmdCancelar = b.boton(this, {QStringLiteral("cmdCancelar"), QStringLiteral("&Cancelar"), 0, 0, 1300});
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(cmdAceptar);
    botones->addWidget(cmdCancelar);
    lay->addLayout(botones);
    b.terminar();
    for (const QList<nText*>& l : std::as_const(columnas)) alinear(l);
    // The strip holds the room its largest page asks for, below its row of tabs.
    QSize pagina;
    for (nFrame* f : std::as_const(paginas)) pagina = pagina.expandedTo(f->layout()->sizeHint());
    nTabStrip1->setMinimumSize(pagina.width() + nTabStrip1->width() - int(nTabStrip1->ClientWidth() / 15),
                               pagina.height() + nTabStrip1->height() - int(nTabStrip1->ClientHeight() / 15));
    nTabStrip1->FormLoad();
    mFormas::ResizeForm(this);
    mFormas::DrawForm(this);
    connect(cmdAceptar, &nButton::Click, this, [this] {
        if (Grabar()) close();
    });
    connect(cmdCancelar, &nButton::Click, this, &QDialog::close);
    Leer();
}

void VAR_PARAMETROS::Leer()
{
    // Another workstation may have changed them since the sign-in.
    ConfigEmpresa().Leer(false);
    for (const par::Parametro& p : par::Todos()) {
        QWidget* c = m_controles.value(p.id);
        if (!c) continue;
        const QString guardado = par::Guardado(p);
        m_mostrados[p.id] = guardado;
        const QVariant v = par::AControl(p, guardado);
        auto* t = qobject_cast<nText*>(c);
        if (t && p.tipo == par::Tipo::Lista) {
            // A value no item gives (a setting never stored, an older code) stays as a blank item:
            // a list entered and left takes the item it stands on, and it must not stand on the
            // first one in place of what is stored.
            t->Clear();
            if (std::none_of(p.opciones.begin(), p.opciones.end(), [&](const auto& o) { return o.second == v.toString(); }))
                t->AddItem(QString(), {}, v);
            for (const auto& [texto, valor] : p.opciones) t->AddItem(texto, {}, valor);
        }
        if (auto* k = qobject_cast<nCheck*>(c)) k->setValue(v.toBool());
        else if (t) t->setText(v);
        m_alLeer[p.id] = valor(p.id);
    }
}

QVariant VAR_PARAMETROS::valor(const QString& id) const
{
    QWidget* c = m_controles.value(id);
    if (auto* k = qobject_cast<nCheck*>(c)) return k->Value();
    if (auto* t = qobject_cast<nText*>(c)) return t->Text();
    return {};
}

bool VAR_PARAMETROS::Grabar()
{
    // Only what the clerk changed: a setting left as it was shown is not written, so what
    // another workstation stored meanwhile stays, and a stored value longer or finer than its
    // box keeps is not replaced by what the box shows of it.
    QList<QPair<QString, QString>> cambios;
    for (const par::Parametro& p : par::Todos()) {
        if (!m_controles.contains(p.id)) continue;
        const QVariant v = valor(p.id);
        if (par::Cambio(p, v, m_mostrados.value(p.id)) && par::AGuardar(p, v) != par::AGuardar(p, m_alLeer.value(p.id)))
            cambios.append({p.id, par::AGuardar(p, v)});
    }
    QString fallido;
    if (par::Grabar(cambios, &fallido)) {
        for (const auto& [id, v] : cambios) {
            m_mostrados[id] = v;
            m_alLeer[id] = valor(id);
        }
        return true;
    }
    if (const par::Parametro* p = par::Buscar(fallido); p && p->pestana != par::kGeneral)
        nTabStrip1->setTabSelected(int(par::Pestanas().indexOf(p->pestana)) + 1);
    return false;
}
