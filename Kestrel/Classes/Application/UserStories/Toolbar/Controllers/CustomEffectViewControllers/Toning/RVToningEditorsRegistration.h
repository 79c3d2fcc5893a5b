#pragma once
// Registers the split toning, bi-colour, texture, vignette, sun rays, graduated, skin softener and
// sky enhancer editors with the editor factory, under the effect identifiers they serve.
void registerToningEditors();
