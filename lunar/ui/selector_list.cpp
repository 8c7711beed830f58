#include "lunar/ui/selector_list.h"

#ifdef __WXGTK3__
#include <gtk/gtk.h>
#endif

namespace lunar {

#ifdef __WXGTK3__

void SelectorList::ReplaceItems(const std::vector<wxString>& items) {
    GtkComboBox* combo = GTK_COMBO_BOX(m_widget);
    GtkTreeModel* model = combo != nullptr ? gtk_combo_box_get_model(combo) : nullptr;
    if (model == nullptr || !GTK_IS_LIST_STORE(model)) {
        Set(wxArrayString(items.size(), items.data()));
        return;
    }
    // A new model of the same columns, filled before the list sees it: the old one goes whole.
    const gint columns = gtk_tree_model_get_n_columns(model);
    std::vector<GType> types(static_cast<std::size_t>(columns));
    for (gint column = 0; column < columns; ++column) {
        types[static_cast<std::size_t>(column)] = gtk_tree_model_get_column_type(model, column);
    }
    GtkListStore* store = gtk_list_store_newv(columns, types.data());
    for (const wxString& item : items) {
        gtk_list_store_insert_with_values(store, nullptr, -1, m_stringCellIndex,
                                          item.utf8_str().data(), -1);
    }
    GTKDisableEvents();
    gtk_combo_box_set_model(combo, GTK_TREE_MODEL(store));
    g_object_unref(store);
    // The items carry no client data, as if they had been appended one by one.
    m_clientData.Clear();
    m_clientData.Add(nullptr, items.size());
    GTKEnableEvents();
    InvalidateBestSize();
}

bool SelectorList::IsMenuShown() const {
    if (m_widget == nullptr || !GTK_IS_COMBO_BOX(m_widget)) {
        return false;
    }
    gboolean shown = FALSE;
    g_object_get(m_widget, "popup-shown", &shown, nullptr);
    return shown != FALSE;
}

#else

void SelectorList::ReplaceItems(const std::vector<wxString>& items) {
    Set(wxArrayString(items.size(), items.data()));
}

bool SelectorList::IsMenuShown() const { return false; }

#endif

}  // namespace lunar
