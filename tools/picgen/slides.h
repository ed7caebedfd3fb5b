// The eight slides: dusk-to-night landscapes and studies of light.
#pragma once

#include "develop.h"
#include "render.h"

namespace picgen {

struct SlideRecipe {
    SceneShader shader;
    FilmFinish finish;
    int samples = 1;  // per axis
};

SlideRecipe lake_at_blue_hour();
SlideRecipe ranges_in_haze();
SlideRecipe fireflies_at_forest_edge();
SlideRecipe dunes_in_afterglow();
SlideRecipe aurora_over_ridge();
SlideRecipe lighthouse_in_mist();
SlideRecipe city_under_violet_sky();
SlideRecipe candle_in_darkness();

}  // namespace picgen
