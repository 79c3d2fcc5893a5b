/*
 * Creates one filter model and shares it between the tool, header, menu and row. Order matters at
 * the end: setViewModel reloads the row, which asks for its view, so the parts model and the row's
 * model must already be set. The menu keeps a bare pointer to the header, which the row holds.
 */
#include "Controllers/RVFilterViewController/RVFilterModuleBuilder.h"

#include "Controllers/RVAdjustViewController/RVAdjustViewModel.h"
#include "Controllers/RVFilterMenuController/RVFilterMenuController.h"
#include "Controllers/RVFilterViewController/RVFilterViewController.h"

RVFilterViewController* RVFilterModuleBuilder::filterViewController(QObject* parent,
                                                                    const std::shared_ptr<RVMainModelProtocol>& partsModel)
{
    auto model = std::make_shared<RVFilterModel>();
    auto tool = std::make_shared<RVAdjustViewModel>();
    auto header = std::make_shared<RVAdjustListHeaderViewModel>();
    tool->setModel(model);
    header->setModel(model);
    auto* menu = new RVFilterMenuController(model);
    auto row = std::make_shared<RVFilterViewModel>(header, tool);
    menu->setStateHandler(header.get());
    auto* controller = new RVFilterViewController(parent);
    controller->setPartsModel(partsModel);
    controller->setMenuController(menu);
    row->setModel(model);
    controller->setViewModel(row);
    return controller;
}
