#pragma once
// Makes the shop and the laboratory creatable by their class names; start-up calls it. They spend the current
// profile's money and the laboratory fills the inventory strip, so they are built above both.
void RegisterEconomyDialogs();
